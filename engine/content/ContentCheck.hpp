#pragma once
// A component that can tell, once its scene is built, what of its content the rules would trip on
// (a table without an entry the rules can reach, a list one entry short). The content lint asks
// every such component of every scene it loads; a game's content test may ask it too.
#include <string>
#include <vector>

namespace puddle {

class IContentCheck {
 public:
  virtual ~IContentCheck() = default;
  // One line per problem, each saying what to add or fix; empty when the content is complete.
  virtual std::vector<std::string> CheckContent() const = 0;
};

}  // namespace puddle
