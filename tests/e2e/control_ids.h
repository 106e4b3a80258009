#pragma once
// The program's dialog controls by their names in the dialogs' tables.
#include <windows.h>

#include <string>

namespace vx::e2e {

// The program's dialogs whose controls the tests reach by id.
enum class Dialog { Options, ConditionEditor, SmtpSettings, Results, ScanWizard, TempMasks, Install, Tips, About, Initial };

// The id the forms toolkit gives the control `name` of the dialog (it numbers a form's controls in
// the order of its table, from 1000). It is read from the dialog as the program builds it, made
// once, hidden, in the test's own process and destroyed at once: a control moved in the table
// moves its id here too. 0 for a name the table does not have.
int ControlIdOf(Dialog form, const std::string& name);

// The control of that name in an open dialog of the program, at any depth (controls on pages are
// grandchildren); null when there is none.
HWND ControlIn(HWND dialog, Dialog form, const std::string& name);

}  // namespace vx::e2e
