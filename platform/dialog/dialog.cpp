// The modal dialog's message model: templates registered in code, DialogBoxParamA, EndDialog
// and the control functions, and the scripted test mode. Every HWND given to these functions
// is checked against the dialogs alive now; any other handle is refused, never dereferenced.
#include <algorithm>
#include <map>

#include "platform/dialog/dialog_record.h"
#include "platform/test_mode.h"
#include "platform/win32_system.h"

namespace plat::dialog {

namespace {

// Runs a modal dialog from a registered template: DialogBoxParamA copies the template into a
// Record on its own stack, lists it as live, sends WM_INITDIALOG, then plays scripted actions or
// runs the window loop until EndDialog marks the record as ended. Input of both kinds goes through
// Perform, which turns an action into WM_COMMAND or WM_CLOSE for the dialog's procedure.
// Templates, live list, script and last rectangle and frame are function-local statics shared by
// the functions here. A template must be registered before its dialog is opened.
std::map<int, DialogTemplate>& Templates() {
    static std::map<int, DialogTemplate> templates;
    return templates;
}

// The innermost dialog is last, because a dialog opened from another's procedure is pushed behind
// it. The pointers lead to stack records, so an entry must leave the list before its
// DialogBoxParamA returns.
std::vector<Record*>& LiveDialogs() {
    static std::vector<Record*> live;
    return live;
}

std::vector<test::DialogAction>& Script() {
    static std::vector<test::DialogAction> script;
    return script;
}

w32::RECT& LastRect() {
    static w32::RECT rect{0, 0, 0, 0};
    return rect;
}

test::DialogFrame& LastFrame() {
    static test::DialogFrame frame;
    return frame;
}

bool IsPushButton(const Control& c) {
    return c.controlTemplate.type == DialogControlType::PushButton;
}

// The template's default: the first push button with the default-button style, else IDOK.
int TemplateDefaultId(const Record& r) {
    for (const Control& c : r.controls) {
        if (IsPushButton(c) && (c.controlTemplate.style & 0x0F) == w32::BS_DEFPUSHBUTTON)
            return c.controlTemplate.id;
    }
    return w32::IDOK;
}

void Command(Record& r, int id) {
    Send(r, w32::WM_COMMAND, w32::MAKEWPARAM(static_cast<w32::WORD>(id), w32::BN_CLICKED), 0);
}

void Click(Record& r, int id) {
    Control* c = FindControl(r, id);
    if (!c || !Interactive(*c)) return;
    r.focus = static_cast<int>(c - r.controls.data());  // a clicked control takes the focus
    if (c->controlTemplate.type == DialogControlType::AutoCheckBox) c->checked = !c->checked;
    Command(r, id);
}

// Moves the focus `step` (1 or -1) controls on through those that take it, wrapping around;
// from no focus, Tab starts at the first and Shift+Tab at the last.
void MoveFocus(Record& r, int step) {
    const int count = static_cast<int>(r.controls.size());
    int at = r.focus >= 0 ? r.focus : (step > 0 ? count - 1 : 0);
    for (int tried = 0; tried < count; ++tried) {
        at = (at + step + count) % count;
        if (Interactive(r.controls[static_cast<size_t>(at)])) {
            r.focus = at;
            return;
        }
    }
}

// Plays posted actions, then the script, until the dialog ends. Running out ends the run
// with -1, the result of a dialog that could not be shown.
w32::INT_PTR RunScripted(Record& r) {
    std::vector<test::DialogAction> script;
    // Swapping empties the shared script, so a nested dialog opened by the procedure does not
    // replay these actions.
    script.swap(Script());
    size_t next = 0;
    while (!r.ended) {
        if (!r.pending.empty()) {
            const test::DialogAction a = r.pending.front();
            r.pending.pop_front();
            Perform(r, a);
            continue;
        }
        if (next >= script.size()) return -1;
        Perform(r, script[next++]);
    }
    return r.result;
}

}  // namespace

// The handle is the record's own address, so a Record must stay where it is while its dialog runs.
w32::HWND HandleOf(Record& r) {
    return reinterpret_cast<w32::HWND>(&r);
}

Record* RecordOf(w32::HWND h) {
    for (Record* r : LiveDialogs())
        if (HandleOf(*r) == h) return r;
    return nullptr;
}

w32::INT_PTR Send(Record& r, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) {
    if (!r.procedure) return 0;
    return r.procedure(HandleOf(r), message, wParam, lParam);
}

int DefaultButtonId(const Record& r) {
    if (r.focus >= 0 && IsPushButton(r.controls[static_cast<size_t>(r.focus)]))
        return r.controls[static_cast<size_t>(r.focus)].controlTemplate.id;
    return TemplateDefaultId(r);
}

Control* FindControl(Record& r, int id) {
    for (Control& c : r.controls)
        if (c.controlTemplate.id == id) return &c;
    return nullptr;
}

void Perform(Record& r, const test::DialogAction& action) {
    if (r.ended) return;
    switch (action.type) {
        case test::DialogActionType::Click:
            Click(r, action.id);
            break;
        case test::DialogActionType::SetCheck: {
            Control* c = FindControl(r, action.id);
            if (c && c->controlTemplate.type == DialogControlType::AutoCheckBox &&
                c->checked != action.checked)
                Click(r, action.id);
            break;
        }
        case test::DialogActionType::PressEnter:
            Command(r, DefaultButtonId(r));
            break;
        case test::DialogActionType::PressEscape:
            Command(r, w32::IDCANCEL);
            break;
        case test::DialogActionType::Close:
            // A procedure that leaves WM_CLOSE alone gets the cancel command, as a dialog's
            // default handling gives it.
            if (Send(r, w32::WM_CLOSE, 0, 0) == 0 && !r.ended) Command(r, w32::IDCANCEL);
            break;
        case test::DialogActionType::PressTab:
            MoveFocus(r, 1);
            break;
        case test::DialogActionType::PressShiftTab:
            MoveFocus(r, -1);
            break;
        case test::DialogActionType::PressSpace:
            if (r.focus >= 0) Click(r, r.controls[static_cast<size_t>(r.focus)].controlTemplate.id);
            break;
    }
}

// Multiplying before dividing keeps the fraction until the end, where it is dropped: 50 by 14
// units become 75 by 22 pixels (182 / 8 = 22.75).
void DialogUnitsToPixels(w32::RECT& rect) {
    rect.left = rect.left * 6 / 4;
    rect.right = rect.right * 6 / 4;
    rect.top = rect.top * 13 / 8;
    rect.bottom = rect.bottom * 13 / 8;
}

w32::RECT ControlPixels(const Control& c) {
    w32::RECT rect{c.controlTemplate.x, c.controlTemplate.y,
                   c.controlTemplate.x + c.controlTemplate.cx,
                   c.controlTemplate.y + c.controlTemplate.cy};
    DialogUnitsToPixels(rect);
    if (c.controlTemplate.type == DialogControlType::StaticBitmap && c.pictureWidth > 0) {
        // A picture control fits its picture, whatever size the template gave; the sunken
        // frame lies around the picture.
        const int frame = (c.controlTemplate.style & w32::SS_SUNKEN) ? 2 : 0;
        rect.right = rect.left + c.pictureWidth + frame;
        rect.bottom = rect.top + c.pictureHeight + frame;
    }
    return rect;
}

bool Interactive(const Control& c) {
    // A picture without notification style is transparent to the mouse.
    return c.controlTemplate.type != DialogControlType::StaticBitmap;
}

void RecordFrame(int width, int height, std::vector<uint8_t>&& rgba) {
    LastFrame().width = width;
    LastFrame().height = height;
    LastFrame().rgba = std::move(rgba);
}

void RecordWindowRect(const w32::RECT& rect) {
    LastRect() = rect;
}

}  // namespace plat::dialog

namespace plat {

void RegisterDialogTemplate(int id, const DialogTemplate& dialogTemplate) {
    dialog::Templates()[id] = dialogTemplate;
}

}  // namespace plat

namespace plat::test {

void SetDialogScript(const std::vector<DialogAction>& actions) {
    dialog::Script() = actions;
}

bool PostDialogAction(const DialogAction& action) {
    if (dialog::LiveDialogs().empty()) return false;
    dialog::Record& r = *dialog::LiveDialogs().back();
    if (r.window) return dialog::PostWindowAction(r, action);
    r.pending.push_back(action);
    return true;
}

w32::RECT LastDialogWindowRect() {
    return dialog::LastRect();
}

DialogFrame LastDialogFrame() {
    return dialog::LastFrame();
}

}  // namespace plat::test

namespace w32 {

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND, DLGPROC procedure, LPARAM initParam) {
    using namespace plat::dialog;
    // Templates are named by number: the name's pointer value is the id.
    const uintptr_t id = reinterpret_cast<uintptr_t>(templateName);
    const auto found = Templates().find(static_cast<int>(id));
    if (id > 0xFFFF || found == Templates().end() || !procedure) return -1;

    Record r;
    r.dialogTemplate = found->second;
    r.procedure = procedure;
    for (const plat::DialogControlTemplate& c : r.dialogTemplate.controls)
        r.controls.push_back({c, false});
    RecordWindowRect({0, 0, 0, 0});

    const bool scripted = plat::test::IsEnabled();
    if (!scripted && !OpenWindow(r)) return -1;
    LiveDialogs().push_back(&r);
    // A procedure that answers WM_INITDIALOG with non-zero leaves the focus to the dialog:
    // the first control that takes it.
    if (Send(r, WM_INITDIALOG, 0, initParam) != 0 && r.focus < 0) MoveFocus(r, 1);
    INT_PTR result = r.result;
    if (scripted) {
        result = RunScripted(r);
    } else {
        RunWindow(r);
        result = r.result;
        CloseWindow(r);
    }
    auto& live = LiveDialogs();
    live.erase(std::remove(live.begin(), live.end(), &r), live.end());
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    plat::dialog::Record* r = plat::dialog::RecordOf(dialog);
    if (!r) return FALSE;
    // The first call sets the result; later ones return TRUE but change nothing. This only marks
    // the record, and the running loop stops once the procedure returns.
    if (!r->ended) {
        r->ended = true;
        r->result = result;
    }
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect || !plat::dialog::RecordOf(dialog)) return FALSE;
    plat::dialog::DialogUnitsToPixels(*rect);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    plat::dialog::Record* r = plat::dialog::RecordOf(window);
    if (!r || width < 0 || height < 0) return FALSE;
    plat::dialog::RecordWindowRect({x, y, x + width, y + height});
    if (r->window) plat::dialog::MoveDialogWindow(*r, x, y, width, height);
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    plat::dialog::Record* r = plat::dialog::RecordOf(dialog);
    plat::dialog::Control* c = r ? plat::dialog::FindControl(*r, id) : nullptr;
    if (!c || c->controlTemplate.type != plat::DialogControlType::AutoCheckBox) return FALSE;
    c->checked = check == BST_CHECKED;
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    plat::dialog::Record* r = plat::dialog::RecordOf(dialog);
    plat::dialog::Control* c = r ? plat::dialog::FindControl(*r, id) : nullptr;
    return c && c->checked ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace w32
