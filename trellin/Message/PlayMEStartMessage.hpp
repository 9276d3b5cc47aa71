#pragma once
// Published on the process-wide broker when a musical effect starts (the music is held back).

namespace Trellin::Runtime::Scripts::Message {

struct PlayMEStartMessage {};

}  // namespace Trellin::Runtime::Scripts::Message
