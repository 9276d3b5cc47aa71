/*
 * Turns a formula into a tree of nodes and computes its value for a given time, layer length and
 * repeat index. The parser reads characters directly, in one pass, and the nesting of its methods
 * gives operators their precedence. It checks names and argument counts up front, so evaluation
 * only walks the tree and can index arguments without tests. Trees are not changed once built, so
 * copies of an Expression share one, and evaluating leaves nothing behind.
 */
#include "tools/bake/sound/Expression.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

#include "tools/bake/common/BakeError.hpp"

namespace slime::bake {

enum class Op { Number, Time, Fraction, Repeat, Negate, Add, Subtract, Multiply, Divide, Power, Call };

// A new function needs a value here, a row in Functions() and a case in Eval. Without the case it
// would evaluate to 0.
enum class Function { Sin, Cos, Exp, Log, Sqrt, Abs, Pow, Min, Max, Clamp, Osc, Decay, Bump, Ramp, Sweep, Wander };

// `value` is read only for Number and `function` only for Call. `args` holds the operands in
// written order and stays empty for numbers, t, u and k. The defaults make a fresh node the number
// 0, so constants just set `value`.
struct Expression::Node {
    Op op = Op::Number;
    double value = 0.0;
    Function function = Function::Sin;
    std::vector<std::shared_ptr<const Node>> args;
};

namespace {

using NodePtr = std::shared_ptr<const Expression::Node>;

struct FunctionInfo {
    Function function;
    size_t arity;
};

// Names match exactly, including case. The parser tests t, u, k and pi before looking here, so a
// function with one of those names could never be called.
const std::map<std::string, FunctionInfo>& Functions() {
    static const std::map<std::string, FunctionInfo> table = {
        {"sin", {Function::Sin, 1}},       {"cos", {Function::Cos, 1}},   {"exp", {Function::Exp, 1}},
        {"log", {Function::Log, 1}},       {"sqrt", {Function::Sqrt, 1}}, {"abs", {Function::Abs, 1}},
        {"pow", {Function::Pow, 2}},       {"min", {Function::Min, 2}},   {"max", {Function::Max, 2}},
        {"clamp", {Function::Clamp, 3}},   {"osc", {Function::Osc, 1}},   {"decay", {Function::Decay, 1}},
        {"bump", {Function::Bump, 2}},     {"ramp", {Function::Ramp, 2}}, {"sweep", {Function::Sweep, 2}},
        {"wander", {Function::Wander, 2}},
    };
    return table;
}

// Recursive descent over: sum := product (('+'|'-') product)*; product := power (('*'|'/') power)*;
// power := unary ('^' power)?; unary := '-' unary | atom.
class Parser {
public:
    Parser(const std::string& text, const std::string& origin) : text_(text), origin_(origin) {}

    // Sum stops quietly at the first character it cannot use, so leftovers must be caught here. In
    // "2 t" it returns 2 and this check reports the t.
    NodePtr ParseAll() {
        NodePtr root = Sum();
        Skip();
        if (pos_ != text_.size()) Fail("unexpected '" + text_.substr(pos_, 1) + "'");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const { throw BakeError(origin_ + ": " + why + " in '" + text_ + "'"); }

    void Skip() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    // Consumes `c` if it comes next after any spaces. On a miss only the spaces are gone, so
    // callers can try one character after another.
    bool Take(char c) {
        Skip();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    static NodePtr Make(Op op, std::vector<NodePtr> args = {}) {
        auto n = std::make_shared<Expression::Node>();
        n->op = op;
        n->args = std::move(args);
        return n;
    }

    // The loop groups from the left: 10 - 3 - 2 becomes (10 - 3) - 2 = 5. Recursing for the right
    // side would give 9.
    NodePtr Sum() {
        NodePtr left = Product();
        for (;;) {
            if (Take('+')) {
                left = Make(Op::Add, {left, Product()});
            } else if (Take('-')) {
                left = Make(Op::Subtract, {left, Product()});
            } else {
                return left;
            }
        }
    }

    NodePtr Product() {
        NodePtr left = Power();
        for (;;) {
            if (Take('*')) {
                left = Make(Op::Multiply, {left, Power()});
            } else if (Take('/')) {
                left = Make(Op::Divide, {left, Power()});
            } else {
                return left;
            }
        }
    }

    // Calling itself for the exponent groups from the right: 2 ^ 3 ^ 2 is 2 ^ 9 = 512, not 64. The
    // minus sign binds tighter than ^, so -2 ^ 2 is 4, and 2 ^ -1 is accepted.
    NodePtr Power() {
        NodePtr base = Unary();
        if (Take('^')) return Make(Op::Power, {base, Power()});
        return base;
    }

    NodePtr Unary() {
        if (Take('-')) return Make(Op::Negate, {Unary()});
        return Atom();
    }

    NodePtr Atom() {
        Skip();
        if (pos_ >= text_.size()) Fail("the formula ends too early");
        const char c = text_[pos_];
        if (Take('(')) {
            NodePtr inner = Sum();
            if (!Take(')')) Fail("missing ')'");
            return inner;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t used = 0;
            double value = 0.0;
            try {
                // stod takes the longest number it can, exponent included, so "2e3" is 2000, and
                // `used` says how far to move on. A lone "." or a value too large for a double
                // throws, and both exceptions derive from logic_error.
                value = std::stod(text_.substr(pos_), &used);
            } catch (const std::logic_error&) {
                Fail("bad number");
            }
            pos_ += used;
            auto n = std::make_shared<Expression::Node>();
            n->value = value;
            return n;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) Fail("unexpected '" + std::string(1, c) + "'");
        // The whole run of letters and digits is one name, so "tau" is an unknown name and not t
        // followed by something else.
        const size_t start = pos_;
        while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        const std::string name = text_.substr(start, pos_ - start);
        if (name == "t") return Make(Op::Time);
        if (name == "u") return Make(Op::Fraction);
        if (name == "k") return Make(Op::Repeat);
        if (name == "pi") {
            auto n = std::make_shared<Expression::Node>();
            n->value = std::numbers::pi;
            return n;
        }
        const auto it = Functions().find(name);
        if (it == Functions().end()) Fail("unknown name '" + name + "'");
        if (!Take('(')) Fail("'" + name + "' needs its arguments in parentheses");
        std::vector<NodePtr> args;
        // Empty parentheses pass this point, so the count check below can report that "sin()"
        // takes 1 argument, not 0.
        if (!Take(')')) {
            do {
                args.push_back(Sum());
            } while (Take(','));
            if (!Take(')')) Fail("missing ')' after the arguments of '" + name + "'");
        }
        if (args.size() != it->second.arity) {
            Fail("'" + name + "' takes " + std::to_string(it->second.arity) + " argument(s), not " + std::to_string(args.size()));
        }
        auto n = std::make_shared<Expression::Node>();
        n->op = Op::Call;
        n->function = it->second.function;
        n->args = std::move(args);
        return n;
    }

    // Both are references, so the strings must outlive the parser. Parse uses it as a temporary
    // within one statement.
    const std::string& text_;
    const std::string& origin_;
    size_t pos_ = 0;
};

// A rise of 0 starts at full level. If `end` is not beyond `rise`, the level drops to 0 right
// after the rise, and the division is never reached.
double Bump(double t, double rise, double end) {
    if (t < rise) return std::sin(0.5 * std::numbers::pi * t / rise);
    if (t >= end) return 0.0;
    const double x = (t - rise) / (end - rise);
    return 0.5 + 0.5 * std::cos(std::numbers::pi * x);
}

// A repeatable random value in -1..1 for each whole `cell`.
double CellValue(std::int64_t cell, std::uint32_t seed) {
    // The seed fills both halves of the word, and the shifts and multiplications then spread each
    // input bit, so neighbouring cells give unrelated values.
    std::uint64_t h = static_cast<std::uint64_t>(cell) * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(seed) << 32 | seed);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    // The top 53 bits fit a double exactly. Divided by 2^52 they span 0 to just under 2, so the
    // result runs from -1 to just under 1.
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// Blends the values of two neighbouring cells. With t = 0.35 and rate = 10, x is 3.5, so the
// result is the mean of cells 3 and 4. Each cell ends on the value the next begins with, which
// keeps the curve unbroken. The seed is rounded, so 2 and 2.4 give the same curve.
double Wander(double t, double rate, double seed) {
    const double x = t * rate;
    const double cell = std::floor(x);
    const double f = x - cell;
    const double s = f * f * (3.0 - 2.0 * f);  // smoothstep: no corners between cells
    const auto c = static_cast<std::int64_t>(cell);
    const auto sd = static_cast<std::uint32_t>(std::llround(seed));
    return CellValue(c, sd) * (1.0 - s) + CellValue(c + 1, sd) * s;
}

double Eval(const Expression::Node& n, const ExpressionInputs& in) {
    // Evaluates the operand anew at each use, so ramp and sweep compute their first argument
    // twice. That costs time but cannot change the result.
    const auto arg = [&](size_t i) { return Eval(*n.args[i], in); };
    switch (n.op) {
        case Op::Number: return n.value;
        case Op::Time: return in.t;
        case Op::Fraction: return in.length > 0 ? in.t / in.length : 0.0;
        case Op::Repeat: return in.k;
        case Op::Negate: return -arg(0);
        case Op::Add: return arg(0) + arg(1);
        case Op::Subtract: return arg(0) - arg(1);
        case Op::Multiply: return arg(0) * arg(1);
        // Dividing by zero does not throw. It gives an infinity or NaN that travels on into the
        // result.
        case Op::Divide: return arg(0) / arg(1);
        case Op::Power: return std::pow(arg(0), arg(1));
        case Op::Call: break;
    }
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    const double u = in.length > 0 ? in.t / in.length : 0.0;
    switch (n.function) {
        case Function::Sin: return std::sin(arg(0));
        case Function::Cos: return std::cos(arg(0));
        case Function::Exp: return std::exp(arg(0));
        case Function::Log: return std::log(arg(0));
        case Function::Sqrt: return std::sqrt(arg(0));
        case Function::Abs: return std::fabs(arg(0));
        case Function::Pow: return std::pow(arg(0), arg(1));
        case Function::Min: return std::min(arg(0), arg(1));
        case Function::Max: return std::max(arg(0), arg(1));
        // std::clamp is undefined when the lower bound exceeds the upper, so the upper is raised
        // to it first: clamp(5, 3, 1) gives 3.
        case Function::Clamp: return std::clamp(arg(0), arg(1), std::max(arg(1), arg(2)));
        // Eval keeps no running phase between calls, so this suits a fixed hz. An argument that
        // changes with t would not give that momentary frequency.
        case Function::Osc: return std::sin(kTwoPi * arg(0) * in.t);
        case Function::Decay: return std::exp(-in.t / arg(0));
        case Function::Bump: return Bump(in.t, arg(0), arg(1));
        case Function::Ramp: return arg(0) + (arg(1) - arg(0)) * u;
        // Both ends must be nonzero and of the same sign. sweep(1100, 275) is 550 halfway through
        // the layer.
        case Function::Sweep: return arg(0) * std::pow(arg(1) / arg(0), u);
        case Function::Wander: return Wander(in.t, arg(0), arg(1));
    }
    return 0.0;
}

}  // namespace

// Even a default Expression gets a node, so Evaluate can use root_ without a null test.
Expression::Expression(double value) {
    auto n = std::make_shared<Node>();
    n->value = value;
    root_ = n;
}

Expression Expression::Parse(const std::string& text, const std::string& origin) {
    Expression e;
    e.root_ = Parser(text, origin).ParseAll();
    return e;
}

double Expression::Evaluate(const ExpressionInputs& in) const { return Eval(*root_, in); }

}  // namespace slime::bake
