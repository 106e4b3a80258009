// "Notifications > Add..." and the notification editor, as a user fills it in.
#include "control_ids.h"
#include "core/utf.h"
#include "drive_fixture.h"
#include "smtp_fixture.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

// A control's id in the editor, by its name in the editor's table.
int EditorItem(const std::string& name) {
    // Returns 0 when the name is not among the editor's controls, because ControlIdOf gives 0 for
    // any name it does not know.
    return ControlIdOf(Dialog::ConditionEditor, name);
}

// The same lookup for the e-mail settings dialog; the ids come from building that dialog inside
// this test process.
int SmtpItem(const std::string& name) {
    return ControlIdOf(Dialog::SmtpSettings, name);
}

// Each test starts with the window at 100,100 and only C: enabled, so C: is the first entry of the
// editor's disk list.
class ConditionEditorTest : public DrivesTest {
protected:
    // The base class's SetUp runs first, and these values are written before any test calls Start.
    void SetUp() override {
        DrivesTest::SetUp();
        settings.WriteInteger(kSettingsKey, "Left", 100);
        settings.WriteInteger(kSettingsKey, "Top", 100);
        settings.WriteString(kSettingsKey, "EnabledDisks", "C:\r\n");
    }
    // Alt+N, A. Keys right after the start may reach the window before it takes them: the menu
    // is closed and the keys pressed again.
    static HWND OpenEditor(HWND window) {
        HWND editor = nullptr;
        // Up to three tries; the loop ends as soon as a visible editor has been found.
        for (int attempt = 0; attempt < 3 && !editor; ++attempt) {
            if (attempt > 0) {
                // Escape is pressed twice so that a menu left open by the last try, even one level
                // deep, is closed before the keys go again.
                PressKey(VK_ESCAPE);
                PressKey(VK_ESCAPE);
            }
            EXPECT_TRUE(BringToFront(window));
            PressKey('N', {VK_MENU});
            PressKey('A');
            // Each try waits up to 2 seconds, so a window that never opens the editor costs about
            // 6 seconds and returns nullptr.
            WaitUntil([&] { return (editor = FindWindowW(L"TdlgCondition", nullptr)) && IsWindowVisible(editor); }, 2000);
        }
        return editor;
    }
    static void ChooseWay(HWND editor, int position) {
        // The way list is a combo box: position 1 is the message box and position 2 is e-mail, as
        // the texts and stored conditions below show.
        HWND list = GetDlgItem(editor, EditorItem("cbNtfWay"));
        // CB_SETCURSEL does not notify the owner, so the editor would not react to this change
        // alone.
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        // This sends the CBN_SELCHANGE a user's choice would produce, so the editor swaps the
        // parameter text for the new way.
        SendMessageW(editor, WM_COMMAND, MAKEWPARAM(EditorItem("cbNtfWay"), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    // Texts of another process's controls go by message: SetWindowText and GetWindowText do not.
    static void SetText(HWND control, const std::string& text) {
        // The text is widened to UTF-16 because WM_SETTEXT is sent in its wide form.
        const std::wstring wide = Widen(text);
        SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    static void Type(HWND editor, int item, const std::string& text) { SetText(GetDlgItem(editor, item), text); }
    static std::string Text(HWND editor, int item) {
        // The buffer holds 511 characters and a terminator; a longer control text is cut off.
        wchar_t text[512] = {};
        SendMessageW(GetDlgItem(editor, item), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
        return Narrow(text);
    }
    static void PressOk(HWND dialog, int id) {
        // A real mouse click on the centre of the control, so the dialog handles it as a user's
        // press of that button.
        RECT rect{};
        GetWindowRect(GetDlgItem(dialog, id), &rect);
        Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
    static HWND WaitForBox(DWORD process) {
        HWND box = nullptr;
        // The first visible message box of the program's process, or nullptr after 5 seconds.
        WaitUntil([&] { return !VisibleMessageBoxes(process).empty() && (box = VisibleMessageBoxes(process)[0]); }, 5000);
        return box;
    }
};

TEST_F(ConditionEditorTest, AMessageBoxConditionIsStoredAsTyped) {
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND editor = OpenEditor(window);
    ASSERT_NE(editor, nullptr);
    // The defaults: the program's name as the caption and 100.00 as the value.
    EXPECT_EQ(Text(editor, EditorItem("edtNtfParam")), "Vantorix") << "the message box's caption to begin with";
    EXPECT_EQ(Text(editor, EditorItem("edtValue")), "100.00");
    // What is typed for a way stays with it while another way is looked at.
    Type(editor, EditorItem("edtNtfParam"), "Low disk");
    ChooseWay(editor, 2);
    EXPECT_EQ(Text(editor, EditorItem("edtNtfParam")), "Recipient's e-mail address");
    ChooseWay(editor, 1);
    EXPECT_EQ(Text(editor, EditorItem("edtNtfParam")), "Low disk");
    Type(editor, EditorItem("edtComments"), "free some space");
    // A comma is accepted as the decimal point: with measuring index 3, 1.5 is stored as
    // 1610612736, which is 1.5 × 1073741824.
    Type(editor, EditorItem("edtValue"), "1,5");
    // No change notification is sent here, yet the 3 still reaches the stored condition.
    SendMessageW(GetDlgItem(editor, EditorItem("cbMeasuring")), CB_SETCURSEL, 3, 0);
    // No removable drive is offered: the first disk is C:.
    EXPECT_EQ(SendMessageW(GetDlgItem(editor, EditorItem("cbDisk")), CB_GETCURSEL, 0, 0), 0);
    SaveWindowScreenshot(L"condition-editor-message-box", editor);
    PressOk(editor, EditorItem("btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(editor); }, 5000));
    ASSERT_TRUE(Close(window, monitor));
    // The fields are the way (1), the caption, the disk C:, the bytes, the measuring index 3 and
    // the comments, separated by bars.
    EXPECT_EQ(ReadString(settings, kSettingsKey, "NtfConditions"), "1|Low disk|0|0|C:|1610612736|1|3|free some space|");
    EXPECT_EQ(ReadString(settings, kSettingsKey, "LastCapt"), "Low disk");
}

TEST_F(ConditionEditorTest, ADaysUntilFullConditionKeepsItsDaysApartFromTheStoredConditions) {
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND editor = OpenEditor(window);
    ASSERT_NE(editor, nullptr);
    HWND quantity = GetDlgItem(editor, EditorItem("cbCndParam"));
    // Exactly three quantities are offered, and the third is the days-until-full one.
    ASSERT_EQ(SendMessageW(quantity, CB_GETCOUNT, 0, 0), 3);
    wchar_t third[64] = {};
    SendMessageW(quantity, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(third));
    EXPECT_EQ(std::wstring(third), L"Days until full");
    SendMessageW(quantity, CB_SETCURSEL, 2, 0);
    // The change is notified by hand so that the editor switches the value and the measuring list.
    SendMessageW(editor, WM_COMMAND, MAKEWPARAM(EditorItem("cbCndParam"), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(quantity));
    // Whole days, without a unit.
    EXPECT_EQ(Text(editor, EditorItem("edtValue")), "7");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor, EditorItem("cbMeasuring"))));
    Type(editor, EditorItem("edtValue"), "4");
    SaveWindowScreenshot(L"condition-editor-days-until-full", editor);
    PressOk(editor, EditorItem("btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(editor); }, 5000));
    ASSERT_TRUE(Close(window, monitor));
    // The stored conditions are what an older version reads: a free-space condition as it was.
    EXPECT_EQ(ReadString(settings, kSettingsKey, "NtfConditions"), "1|Vantorix|0|0|C:|104857600|1|2||");
    // The days go into a separate setting, one tab-separated line ending in CRLF that holds the 4
    // and C:.
    EXPECT_EQ(ReadString(settings, kSettingsKey, "NtfDaysUntilFull"), "0\t4\tC:\r\n");
}

TEST_F(ConditionEditorTest, AnEmailConditionAsksForTheServerAndRefusesANonAddress) {
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND editor = OpenEditor(window);
    ASSERT_NE(editor, nullptr);
    ChooseWay(editor, 2);
    // There is no "@" in this address, so it must be refused, but only after the server question.
    Type(editor, EditorItem("edtNtfParam"), "ops.example.com");
    PressOk(editor, EditorItem("btnOK"));
    // No SMTP server yet: the advice, then the settings dialog.
    HWND advice = WaitForBox(monitor.Id());
    ASSERT_NE(advice, nullptr);
    EXPECT_NE(Narrow(MessageBoxText(advice)).find("Please enter your SMTP server settings"), std::string::npos);
    ClickDialogButton(advice, IDOK);
    HWND smtp = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (smtp = FindWindowW(L"TdlgAdvanced", nullptr)) && IsWindowVisible(smtp); }, 5000));
    // Modal to the editor: the editor, and so its OK, cannot be used while the settings are open.
    EXPECT_EQ(GetWindow(smtp, GW_OWNER), editor);
    EXPECT_FALSE(IsWindowEnabled(editor));
    // Writing the text into the combo box is enough for the settings dialog to store it as the
    // server.
    SetText(GetDlgItem(smtp, SmtpItem("cbSMTP")), "mail.example.com:587");
    PressOk(smtp, SmtpItem("btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(smtp) || !IsWindowVisible(smtp); }, 5000));
    // Then the address without "@" is refused and the editor stays.
    HWND refusal = WaitForBox(monitor.Id());
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(Narrow(MessageBoxText(refusal)), "Please enter the correct Recipient's e-mail address");
    ClickDialogButton(refusal, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMessageBoxes(monitor.Id()).empty(); }, 3000));
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(editor) != FALSE; }, 3000)) << "usable again";
    // Two addresses separated by a semicolon; the stored condition joins them with a comma, while
    // LastEmail keeps them exactly as typed.
    Type(editor, EditorItem("edtNtfParam"), "ops@example.com;me@example.org");
    PressOk(editor, EditorItem("btnOK"));
    // If the editor stays, the failure shows the text of any box the program put up.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(editor); }, 5000))
        << (VisibleMessageBoxes(monitor.Id()).empty() ? std::string("no box")
                                                       : Narrow(MessageBoxText(VisibleMessageBoxes(monitor.Id())[0])));
    EXPECT_TRUE(VisibleMessageBoxes(monitor.Id()).empty()) << "the server is set now";
    ASSERT_TRUE(Close(window, monitor));
    EXPECT_EQ(ReadString(settings, kSettingsKey, "NtfConditions"),
              "2|ops@example.com,me@example.org|0|0|C:|104857600|1|2||");
    EXPECT_EQ(ReadString(settings, kSettingsKey, "SMTPSrv"), "mail.example.com:587");
    EXPECT_EQ(ReadString(settings, kSettingsKey, "LastEmail"), "ops@example.com;me@example.org") << "as typed";
}

// The e-mail settings dialog, opened by the editor: the servers of the system's mail accounts
// are offered, and the test mail goes with the values typed, which Cancel then leaves unsaved.
TEST_F(ConditionEditorTest, TheSettingsDialogOffersTheAccountsServersAndSendsATestMail) {
    // The test needs the SMTP test servers and is skipped without them; any earlier mails are
    // cleared so that FirstMail reads this test's mail.
    if (SmtpFolder().empty()) GTEST_SKIP() << "no SMTP test servers";
    ClearMails();
    // The system's mail accounts go under this key; the first one has a port and the second does
    // not.
    const std::string accounts = "Software\\Microsoft\\Internet Account Manager\\Accounts";
    settings.WriteString(accounts + "\\00000001", "SMTP Server", "smtp.accounts.example");
    settings.WriteInteger(accounts + "\\00000001", "SMTP Port", 2525);
    settings.WriteString(accounts + "\\00000002", "SMTP Server", "relay.example");
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND editor = OpenEditor(window);
    ASSERT_NE(editor, nullptr);
    ChooseWay(editor, 2);
    Type(editor, EditorItem("edtNtfParam"), "ops@example.com");
    PressOk(editor, EditorItem("btnOK"));
    HWND advice = WaitForBox(monitor.Id());
    ASSERT_NE(advice, nullptr);
    ClickDialogButton(advice, IDOK);
    HWND smtp = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (smtp = FindWindowW(L"TdlgAdvanced", nullptr)) && IsWindowVisible(smtp); }, 5000));
    HWND servers = GetDlgItem(smtp, SmtpItem("cbSMTP"));
    // relay.example is listed first although its account key comes second, and only the account
    // with an SMTP Port gets a ":port" suffix.
    ASSERT_EQ(SendMessageW(servers, CB_GETCOUNT, 0, 0), 2);
    wchar_t first[128] = {};
    SendMessageW(servers, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(std::wstring(first), L"relay.example");
    wchar_t second[128] = {};
    SendMessageW(servers, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(std::wstring(second), L"smtp.accounts.example:2525");

    // This points the dialog at the local test server; the test mail must use this typed value
    // even though it has not been saved.
    SetText(servers, "localhost:" + std::to_string(Port(0)));
    PressOk(smtp, SmtpItem("btnTest"));
    HWND question = nullptr;
    // Sending a test mail first asks for its recipient in an input dialog.
    ASSERT_TRUE(WaitUntil([&] { return (question = FindWindowW(L"TInputQuery", nullptr)) && IsWindowVisible(question); }, 5000));
    EXPECT_EQ(WindowText(question), L"Test email notification");
    // The question's one edit and its OK button, found by kind and caption.
    SetText(FindWindowExW(question, nullptr, L"EDIT", nullptr), "tester@example.com");
    PressOk(question, GetDlgCtrlID(FindWindowExW(question, nullptr, L"BUTTON", L"OK")));
    // The recipient typed into the question appears in the envelope header, and the fixed text
    // follows the blank line after the headers.
    const std::string mail = FirstMail();
    EXPECT_NE(mail.find("X-Envelope-To: tester@example.com\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("\r\n\r\nMessage to test SMTP server settings.\r\n"), std::string::npos) << mail;
    HWND sent = WaitForBox(monitor.Id());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Narrow(MessageBoxText(sent)), "Test message sent successfuly. Please check the mail box.");
    ClickDialogButton(sent, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMessageBoxes(monitor.Id()).empty(); }, 3000));
    // After Cancel on the settings, the editor closes as well, and SMTPSrv stays empty.
    PressOk(smtp, SmtpItem("btnCancel"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(editor); }, 5000));
    ASSERT_TRUE(Close(window, monitor));
    EXPECT_EQ(ReadString(settings, kSettingsKey, "SMTPSrv"), "") << "Cancel keeps the settings";
    // The account keys are deleted so that no later test is offered these servers.
    settings.DeleteKeyTree("Software\\Microsoft\\Internet Account Manager");
}

}  // namespace
}  // namespace vx::e2e
