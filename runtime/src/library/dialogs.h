// The dialog seam: tests answer ALERT, CONFIRMBOX and MSGBOX in place of a
// user, and see what each was asked.
#ifndef CORVANE_RUNTIME_DIALOGS_H_
#define CORVANE_RUNTIME_DIALOGS_H_

#include <functional>
#include <string>
#include <vector>

namespace corvane {

struct DialogRequest {
  enum class Kind { kAlert, kConfirmBox, kMessageBox };
  Kind kind = Kind::kAlert;
  std::string text;
  std::vector<std::string> labels;  // the alert's choices
  std::string title;
  int buttons = 0;
  int style = 0;
};

// Returns the answer: the chosen label's number, or the message box's answer code.
using DialogAnswerer = std::function<int(const DialogRequest&)>;

// An empty answerer puts the real dialogs back.
void SetDialogAnswerer(DialogAnswerer answerer);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_DIALOGS_H_
