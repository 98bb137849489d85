// The call stack of activations.
#include "corvane/callstack.h"

#include <vector>

namespace corvane {
namespace {

// The running activations, outermost first. An activation neither moves nor
// outlives its entry, so the stack can point at it.
std::vector<const Activation*>& Frames() {
  static std::vector<const Activation*> frames = [] {
    std::vector<const Activation*> reserved;
    reserved.reserve(64);
    return reserved;
  }();
  return frames;
}

// The activation at a level counted from the innermost one, or nullptr.
const Activation* FrameAt(const Value& level) {
  const auto& frames = Frames();
  const double n = level.is_number() ? level.number() : 0;
  if (n < 0 || n >= static_cast<double>(frames.size())) return nullptr;
  return frames[frames.size() - 1 - static_cast<std::size_t>(n)];
}

}  // namespace

Activation::Activation(std::string_view name) : name_(name), index_(Frames().size()) { Frames().push_back(this); }

// Activations end in reverse order of their start, by unwinding or by
// return, so the innermost frame is always this one.
Activation::~Activation() { Frames().resize(index_); }

Value PROCNAME(const Value& level) {
  const Activation* frame = FrameAt(level);
  return frame ? Value(frame->name()) : Value("");
}

Value PROCLINE(const Value& level) {
  const Activation* frame = FrameAt(level);
  return frame ? Value(frame->line()) : Value(0);
}

}  // namespace corvane
