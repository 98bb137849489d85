// The call stack of activations.
#include "corvane/callstack.h"

#include <vector>

namespace corvane {
namespace {

struct Frame {
  std::string_view name;
  int line;
};

std::vector<Frame>& Frames() {
  static std::vector<Frame> frames = [] {
    std::vector<Frame> reserved;
    reserved.reserve(64);
    return reserved;
  }();
  return frames;
}

// The frame at a level counted from the innermost activation, or nullptr.
const Frame* FrameAt(const Value& level) {
  const auto& frames = Frames();
  const double n = level.is_number() ? level.number() : 0;
  if (n < 0 || n >= static_cast<double>(frames.size())) return nullptr;
  return &frames[frames.size() - 1 - static_cast<std::size_t>(n)];
}

}  // namespace

Activation::Activation(std::string_view name) : index_(Frames().size()) {
  Frames().push_back({name, 0});
}

// Activations end in reverse order of their start, by unwinding or by
// return, so the innermost frame is always this one.
Activation::~Activation() { Frames().resize(index_); }

void Activation::Line(int line) { Frames()[index_].line = line; }

Value PROCNAME(const Value& level) {
  const Frame* frame = FrameAt(level);
  return frame ? Value(frame->name) : Value("");
}

Value PROCLINE(const Value& level) {
  const Frame* frame = FrameAt(level);
  return frame ? Value(frame->line) : Value(0);
}

}  // namespace corvane
