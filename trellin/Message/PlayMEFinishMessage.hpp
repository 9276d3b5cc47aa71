#pragma once
// Published on the process-wide broker when a musical effect has ended (the music returns 0.4 s later).

namespace Trellin::Runtime::Scripts::Message {

struct PlayMEFinishMessage {};

}  // namespace Trellin::Runtime::Scripts::Message
