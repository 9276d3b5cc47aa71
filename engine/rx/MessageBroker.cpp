/*
 * Provides the one broker the process shares, built on first use.
 */
#include "engine/rx/MessageBroker.hpp"

namespace puddle {

MessageBroker& MessageBroker::Default() {
  static MessageBroker broker;
  return broker;
}

}  // namespace puddle
