// Answers the runtime's dialogs in place of a user, from a script, and keeps
// every request, in order, so that tests can see what the user was asked.
#ifndef CORVANE_TESTS_ERRORS_DIALOG_SCRIPT_H_
#define CORVANE_TESTS_ERRORS_DIALOG_SCRIPT_H_

#include <deque>
#include <string>
#include <vector>

#include "library/dialogs.h"

namespace errors_test {

class DialogScript {
 public:
  DialogScript();  // installs itself as the answerer
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // The next alert is answered with the label of that text; "" leaves the
  // alert without a choice.
  void ChooseInAlert(std::string label) { alert_choices_.push_back(std::move(label)); }
  // The next confirmation box is answered with this button code.
  void AnswerBox(int answer) { box_answers_.push_back(answer); }

  const std::vector<corvane::DialogRequest>& asked() const { return asked_; }
  std::vector<corvane::DialogRequest> asked(corvane::DialogRequest::Kind kind) const;

 private:
  int Answer(const corvane::DialogRequest& request);

  std::deque<std::string> alert_choices_;
  std::deque<int> box_answers_;
  std::vector<corvane::DialogRequest> asked_;
};

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_DIALOG_SCRIPT_H_
