#include "dialog_script.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace errors_test {

using corvane::DialogRequest;

namespace {

// Past the end of a script the handler is led out of its dialog loop by
// the log and the end of the program, so that a wrong script fails the
// test instead of hanging it.
constexpr int kUnscriptedAlert = 2;  // "Exit with LOG file"
constexpr int kOk = 1;

}  // namespace

DialogScript::DialogScript() {
  corvane::SetDialogAnswerer([this](const DialogRequest& request) { return Answer(request); });
}

DialogScript::~DialogScript() { corvane::SetDialogAnswerer({}); }

std::vector<DialogRequest> DialogScript::asked(DialogRequest::Kind kind) const {
  std::vector<DialogRequest> of_kind;
  std::copy_if(asked_.begin(), asked_.end(), std::back_inserter(of_kind),
               [kind](const DialogRequest& request) { return request.kind == kind; });
  return of_kind;
}

int DialogScript::Answer(const DialogRequest& request) {
  asked_.push_back(request);
  switch (request.kind) {
    case DialogRequest::Kind::kAlert: {
      if (alert_choices_.empty()) {
        ADD_FAILURE() << "an alert the script did not expect: " << request.text;
        return kUnscriptedAlert;
      }
      const std::string label = alert_choices_.front();
      alert_choices_.pop_front();
      if (label.empty()) return 0;
      const auto at = std::find(request.labels.begin(), request.labels.end(), label);
      if (at == request.labels.end()) {
        ADD_FAILURE() << "the alert offers no \"" << label << "\"";
        return kUnscriptedAlert;
      }
      return static_cast<int>(at - request.labels.begin()) + 1;
    }
    case DialogRequest::Kind::kConfirmBox: {
      if (box_answers_.empty()) {
        ADD_FAILURE() << "a message box the script did not expect: " << request.text;
        return kOk;
      }
      const int answer = box_answers_.front();
      box_answers_.pop_front();
      return answer;
    }
    case DialogRequest::Kind::kMessageBox:
      return kOk;  // a notice: its answer is never read
  }
  return kOk;
}

}  // namespace errors_test
