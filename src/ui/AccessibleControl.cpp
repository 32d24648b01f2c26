#include "ui/AccessibleControl.h"

// The accessibility interfaces' declarations only: the program imports none
// of their libraries (they are loaded below, from the system folder).
#include <ole2.h>
#include <oleacc.h>

#include <optional>
#include <string>
#include <utility>

#include "win/SystemLibrary.h"

namespace havenlicht {

namespace {

// The interface ids, spelled out: the IID_IAccessible of MinGW's import
// libraries is not the one the accessibility library answers to.
constexpr IID kIidUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidAccessible{0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
constexpr IID kIidOleWindow{0x00000114, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidEnumVariant{0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr wchar_t kPressAction[] = L"Dr\u00FCcken";

// The few entries of the accessibility library and of COM the answer needs.
// Loaded from the system folder only, when a client first asks (most runs
// never see one), and kept to the end: objects handed out run code there.
struct AccessibilityLibrary {
  win::SystemLibrary oleacc{L"oleacc.dll"};
  win::SystemLibrary ole32{L"ole32.dll"};
  win::SystemLibrary oleaut32{L"oleaut32.dll"};
  decltype(CreateStdAccessibleObject)* createStdObject =
      oleacc.Find<decltype(CreateStdAccessibleObject)>("CreateStdAccessibleObject");
  decltype(LresultFromObject)* resultFromObject = oleacc.Find<decltype(LresultFromObject)>("LresultFromObject");
  decltype(SysAllocString)* allocString = oleaut32.Find<decltype(SysAllocString)>("SysAllocString");
  decltype(CoInitializeEx)* initializeCom = ole32.Find<decltype(CoInitializeEx)>("CoInitializeEx");

  bool Usable() const { return createStdObject && resultFromObject && allocString && initializeCom; }
};

const AccessibilityLibrary& Library() {
  static const AccessibilityLibrary library;
  return library;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The text a control answered AccessibleTextMessage with. It comes back
// through this slot of the thread, never through a pointer in the message,
// so that the message sent from elsewhere can do no harm.
thread_local std::optional<std::wstring> tAnsweredText;

// The control's own text of that kind, or nothing when it has none.
std::optional<std::wstring> AskControlText(HWND window, AccessibleText which) {
  // The slot is the thread's: only the window's own thread can be answered.
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return std::nullopt;
  tAnsweredText.reset();
  if (!SendMessageW(window, AccessibleTextMessage(), static_cast<WPARAM>(which), 0)) return std::nullopt;
  return std::exchange(tAnsweredText, std::nullopt);
}

// The window that has the focus in the thread of `window`.
HWND FocusOfThreadOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// One control's accessible object: answers what makes the control what it
// is, and hands everything else to the system's object for its window.
class AccessibleControl final : public IAccessible {
 public:
  AccessibleControl(HWND window, AccessibleRole role, IAccessible* system)
      : window_(window), role_(role), system_(system) {}
  AccessibleControl(const AccessibleControl&) = delete;
  AccessibleControl& operator=(const AccessibleControl&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, kIidDispatch) || IsEqualIID(iid, kIidAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // What clients ask of a window's object besides: its window, its children.
    if (IsEqualIID(iid, kIidOleWindow) || IsEqualIID(iid, kIidEnumVariant)) return system_->QueryInterface(iid, object);
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: the system's object.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return system_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return system_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override {
    return system_->Invoke(id, iid, locale, flags, parameters, result, exception, badArgument);
  }

  // IAccessible: what this control is.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) return system_->get_accName(child, name);
    if (!name) return E_POINTER;
    *name = nullptr;
    if (!IsWindow(window_)) return E_FAIL;
    const std::wstring text = AskControlText(window_, AccessibleText::Name).value_or(WindowText(window_));
    if (text.empty()) return S_FALSE;  // no name
    return Text(text, name);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child)) return system_->get_accRole(child, role);
    if (!role) return E_POINTER;
    VariantFromLong(RoleNumber(), role);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!IsSelf(child)) return system_->get_accState(child, state);
    if (!state) return E_POINTER;
    if (!IsWindow(window_)) return E_FAIL;
    VariantFromLong(State(), state);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!IsSelf(child)) return system_->get_accValue(child, value);
    if (role_ == AccessibleRole::ProgressBar) {
      if (!value) return E_POINTER;
      *value = nullptr;
      if (!IsWindow(window_)) return E_FAIL;
      const LRESULT percent = SendMessageW(window_, ProgressPercentMessage(), 0, 0);
      return Text(std::to_wstring(percent) + L"%", value);
    }
    if (std::optional<std::wstring> own = AskControlText(window_, AccessibleText::Value)) {
      if (!value) return E_POINTER;
      return Text(*own, value);
    }
    return system_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!IsSelf(child)) return system_->get_accDefaultAction(child, action);
    if (!action) return E_POINTER;
    *action = nullptr;
    if (role_ != AccessibleRole::PushButton) return S_FALSE;  // none
    return Text(kPressAction, action);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child)) return system_->accDoDefaultAction(child);
    if (role_ != AccessibleRole::PushButton) return DISP_E_MEMBERNOTFOUND;
    if (!IsWindow(window_) || !IsWindowEnabled(window_) || !IsWindowVisible(window_)) return E_FAIL;
    // Posted: the click may open a modal box, and the client does not wait for it.
    return PostMessageW(window_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
  }

  // IAccessible: the system's object (place, parent, navigation, texts the
  // control does not have).
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return system_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return system_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return system_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return system_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return system_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return system_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return system_->get_accSelection(children); }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return system_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return system_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return system_->put_accName(child, name); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }

 private:
  ~AccessibleControl() { system_->Release(); }

  static void VariantFromLong(LONG value, VARIANT* variant) {
    variant->vt = VT_I4;
    variant->lVal = value;
  }
  static HRESULT Text(const std::wstring& text, BSTR* out) {
    *out = Library().allocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  LONG RoleNumber() const {
    switch (role_) {
      case AccessibleRole::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
      case AccessibleRole::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
      case AccessibleRole::ProgressBar:
        return ROLE_SYSTEM_PROGRESSBAR;
    }
    return ROLE_SYSTEM_CLIENT;
  }

  LONG State() const {
    LONG state = 0;
    const bool enabled = IsWindowEnabled(window_) != FALSE;
    if (!enabled) state |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(window_)) state |= STATE_SYSTEM_INVISIBLE;
    if (role_ == AccessibleRole::StaticText) state |= STATE_SYSTEM_READONLY;
    if (role_ == AccessibleRole::PushButton) {
      if (enabled) state |= STATE_SYSTEM_FOCUSABLE;
      if (FocusOfThreadOf(window_) == window_) state |= STATE_SYSTEM_FOCUSED;
    }
    return state;
  }

  LONG references_ = 1;
  HWND window_;
  AccessibleRole role_;
  IAccessible* system_;
};

}  // namespace

UINT AccessibleTextMessage() {
  static const UINT message = RegisterWindowMessageW(L"Havenlicht.AccessibleText");
  return message;
}

LRESULT AnswerAccessibleText(std::wstring text) {
  tAnsweredText = std::move(text);
  return TRUE;
}

void AnnounceChange(HWND control, AccessibleText changed) {
  const DWORD event = changed == AccessibleText::Name ? EVENT_OBJECT_NAMECHANGE : EVENT_OBJECT_VALUECHANGE;
  NotifyWinEvent(event, control, OBJID_CLIENT, CHILDID_SELF);
}

void AnnounceShown(HWND control, bool shown) {
  NotifyWinEvent(shown ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, control, OBJID_CLIENT, CHILDID_SELF);
}

UINT ProgressPercentMessage() {
  static const UINT message = RegisterWindowMessageW(L"Havenlicht.ProgressPercent");
  return message;
}

LRESULT AnswerAccessibleObject(HWND control, AccessibleRole role, WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return 0;
  const AccessibilityLibrary& library = Library();
  if (!library.Usable()) return 0;
  // Clients' calls then come in through this thread's messages, one at a
  // time among the program's own. Once per thread; a thread already in COM
  // stays as it is.
  static thread_local const bool comReady = [&] {
    const HRESULT result = library.initializeCom(nullptr, COINIT_APARTMENTTHREADED);
    return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
  }();
  if (!comReady) return 0;
  IAccessible* system = nullptr;
  if (FAILED(library.createStdObject(control, OBJID_CLIENT, kIidAccessible, reinterpret_cast<void**>(&system))) ||
      !system) {
    return 0;
  }
  auto* object = new AccessibleControl(control, role, system);
  const LRESULT result = library.resultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(object));
  object->Release();
  return result;
}

}  // namespace havenlicht
