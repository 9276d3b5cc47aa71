#pragma once
// The little arithmetic of the effect recipes: a pitch or a level written as a formula of time,
//   320 + 1400 * t / 0.12        1100 * pow(0.25, t / 0.8) * (1 + 0.015 * osc(9))
// Numbers, + - * / ^, parentheses and these names:
//   t      seconds since the layer began          u   t / the layer's length (0 .. 1)
//   k      which repeat of the layer (0, 1, ...)   pi
//   sin cos exp log sqrt abs pow(x, y) min(a, b) max(a, b) clamp(x, lo, hi)
//   osc(hz)             sin(2 pi hz t): a wobble at hz
//   decay(tau)          exp(-t / tau): falls to 1/e after tau seconds
//   bump(rise, end)     rises as a quarter sine over `rise`, falls as a half cosine to 0 at `end`
//   ramp(from, to)      from at t = 0 to `to` at the layer's end, in a straight line
//   sweep(from, to)     the same along a curve that suits pitches (equal steps of musical interval)
//   wander(rate, seed)  smooth random -1 .. 1 that changes about `rate` times a second
// Parsed once, evaluated per sample.
#include <memory>
#include <string>
#include <vector>

namespace slime::bake {

struct ExpressionInputs {
    double t = 0.0;       // seconds into the layer
    double length = 1.0;  // the layer's length in seconds
    double k = 0.0;       // repeat index
};

class Expression {
public:
    // A constant.
    explicit Expression(double value = 0.0);
    // Throws BakeError naming `origin` (file:line) for anything it cannot read.
    static Expression Parse(const std::string& text, const std::string& origin);

    double Evaluate(const ExpressionInputs& in) const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

}  // namespace slime::bake
