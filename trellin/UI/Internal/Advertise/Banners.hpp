#pragma once
// The banner document: every banner, in document order, with the lookups by place code.
#include <memory>
#include <string>
#include <vector>

#include "trellin/UI/Internal/Advertise/Banner.hpp"

namespace Quibblo::Trellin::UI::Internal::Advertise {

class Banners {
 public:
  using List = std::vector<std::shared_ptr<Banner>>;

  Banners() = default;
  explicit Banners(List banners) : banners_(std::move(banners)) {}

  // Reads the document text. Text that is not JSON, a top level that is not an object, a "banners"
  // that is not an array or a field of the wrong kind raise puddle::ContentException naming `source`.
  static Banners Parse(const std::string& text, const std::string& source);

  // The first banner with exactly this place code; InvalidOperationException when there is none.
  std::shared_ptr<Banner> FindByPlaceCode(const std::string& placeCode) const;
  // The banners whose place code starts with the lower-cased pavilion name and "_", in document order.
  List FindAllByPavilionName(const std::string& pavilionName) const;

  size_t size() const { return banners_.size(); }
  bool empty() const { return banners_.empty(); }
  List::const_iterator begin() const { return banners_.begin(); }
  List::const_iterator end() const { return banners_.end(); }
  const std::shared_ptr<Banner>& operator[](size_t i) const { return banners_.at(i); }

 private:
  List banners_;
};

}  // namespace Quibblo::Trellin::UI::Internal::Advertise
