#pragma once
// Sequence helpers: a uniform random element, a lazy shuffle, the index of the first match, and
// items with their index. A random generator is anything with `int NextInt(int n)` drawing
// uniformly from 0 to n − 1 (puddle::RandomGenerator is one).
#include <iterator>
#include <memory>
#include <ranges>
#include <vector>

#include "engine/core/Exception.hpp"
#include "engine/core/Random.hpp"

namespace Quibblo::Trellin::EnumerableExtensions {

template <class R>
concept RandomSource = requires(R& r, int n) {
  { r.NextInt(n) } -> std::convertible_to<int>;
};

// The helpers' generator: the engine's random stream, so a seeded run repeats the helpers' draws.
puddle::RandomGenerator& DefaultRandom();

template <std::ranges::forward_range Range, RandomSource R>
auto RandomOne(const Range& self, R& random) -> std::ranges::range_value_t<Range> {
  auto n = std::ranges::distance(self);
  if (n <= 0) throw puddle::InvalidOperationException("RandomOne needs a sequence with at least one element.");
  int index = random.NextInt(static_cast<int>(n));
  return *std::ranges::next(std::ranges::begin(self), index);
}
template <std::ranges::forward_range Range>
auto RandomOne(const Range& self) {
  return RandomOne(self, DefaultRandom());
}

// A lazily shuffled sequence (the backward Fisher–Yates shuffle, yielding as it goes): each
// enumeration copies the source as it then is and makes exactly n − 1 draws for n elements, a draw
// only when the consumer asks for the next element.
template <class T, RandomSource R>
class ShuffledSequence {
 public:
  ShuffledSequence(std::shared_ptr<const std::vector<T>> owned, const std::vector<T>* source, R* random)
      : owned_(std::move(owned)), source_(source), random_(random) {}

  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(std::vector<T> items, R* random) : items_(std::make_shared<std::vector<T>>(std::move(items))), random_(random) {
      if (items_->empty()) {
        items_.reset();
        return;
      }
      position_ = static_cast<int>(items_->size()) - 1;
      current_ = position_ >= 1 ? random_->NextInt(position_ + 1) : 0;
    }
    const T& operator*() const { return (*items_)[static_cast<size_t>(current_)]; }
    iterator& operator++() {
      if (position_ == 0) {
        items_.reset();
        return *this;
      }
      (*items_)[static_cast<size_t>(current_)] = (*items_)[static_cast<size_t>(position_)];
      --position_;
      current_ = position_ >= 1 ? random_->NextInt(position_ + 1) : 0;
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return !items_; }

   private:
    std::shared_ptr<std::vector<T>> items_;
    R* random_ = nullptr;
    int position_ = 0;
    int current_ = 0;
  };

  iterator begin() const { return iterator(owned_ ? *owned_ : *source_, random_); }
  std::default_sentinel_t end() const { return {}; }

  // Drains the sequence (one full shuffle).
  std::vector<T> ToVector() const {
    std::vector<T> out;
    for (auto it = begin(); it != end(); ++it) out.push_back(*it);
    return out;
  }

 private:
  std::shared_ptr<const std::vector<T>> owned_;
  const std::vector<T>* source_;
  R* random_;
};

// Over a vector the caller keeps alive: each enumeration reads it as it is then.
template <class T, RandomSource R>
ShuffledSequence<T, R> Shuffle(const std::vector<T>& self, R& random) {
  return ShuffledSequence<T, R>(nullptr, &self, &random);
}
// Over a temporary, which the sequence keeps.
template <class T, RandomSource R>
ShuffledSequence<T, R> Shuffle(std::vector<T>&& self, R& random) {
  return ShuffledSequence<T, R>(std::make_shared<const std::vector<T>>(std::move(self)), nullptr, &random);
}
template <class T>
auto Shuffle(const std::vector<T>& self) {
  return Shuffle(self, DefaultRandom());
}
template <class T>
auto Shuffle(std::vector<T>&& self) {
  return Shuffle(std::move(self), DefaultRandom());
}

// −1 when nothing satisfies `predicate`.
template <std::ranges::input_range Range, class Predicate>
int IndexOf(const Range& self, Predicate predicate) {
  int index = 0;
  for (const auto& item : self) {
    if (predicate(item)) return index;
    ++index;
  }
  return -1;
}

template <class T>
struct IndexedItem {
  int index;
  T item;
};

template <std::ranges::input_range Range>
auto WithIndex(const Range& self) {
  std::vector<IndexedItem<std::ranges::range_value_t<Range>>> out;
  int index = 0;
  for (const auto& item : self) out.push_back({index++, item});
  return out;
}

}  // namespace Quibblo::Trellin::EnumerableExtensions
