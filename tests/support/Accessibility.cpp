/*
 * Reads a window's accessible role, state, name, default action and value through IAccessible,
 * triggers its default action, and turns role and state numbers into words for test messages. Both
 * window functions open the object first, which loads the system functions and sets up COM in the
 * calling thread when that has not been done yet. Failing to reach the object throws, while a
 * single property that cannot be read is left at its default.
 */
#include "support/Accessibility.h"

#include <ole2.h>
#include <oleacc.h>

#include <stdexcept>

#include "win/SystemLibrary.h"
#include "win/Text.h"

namespace havenlicht::test {

namespace {

// Spelled out: MinGW's IID_IAccessible is not the interface's id.
constexpr IID kIidAccessible{0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The accessibility and COM functions, loaded when first needed rather than
// imported: a test program that imported them would hold ole32 from its
// start, and the tests that check which DLLs the program itself loads
// would see it.
struct AccessibilityApi {
  // The libraries must stay above the function pointers: members are initialised in the order of
  // their declaration, and each Find needs its library loaded.
  win::SystemLibrary ole32{L"ole32.dll"};
  win::SystemLibrary oleaut32{L"oleaut32.dll"};
  win::SystemLibrary oleacc{L"oleacc.dll"};
  decltype(&::CoInitializeEx) coInitializeEx = ole32.Find<decltype(::CoInitializeEx)>("CoInitializeEx");
  decltype(&::AccessibleObjectFromWindow) accessibleObjectFromWindow =
      oleacc.Find<decltype(::AccessibleObjectFromWindow)>("AccessibleObjectFromWindow");
  decltype(&::SysStringLen) sysStringLen = oleaut32.Find<decltype(::SysStringLen)>("SysStringLen");
  decltype(&::SysFreeString) sysFreeString = oleaut32.Find<decltype(::SysFreeString)>("SysFreeString");
  decltype(&::VariantClear) variantClear = oleaut32.Find<decltype(::VariantClear)>("VariantClear");
};

const AccessibilityApi& Api() {
  // Loaded once, at the first call. The check below runs on each call, so a function that was not
  // found makes every later use throw as well, instead of calling through a null pointer.
  static const AccessibilityApi api;
  if (!api.coInitializeEx || !api.accessibleObjectFromWindow || !api.sysStringLen || !api.sysFreeString ||
      !api.variantClear)
    throw std::runtime_error("the accessibility functions cannot be loaded");
  return api;
}

// COM in this thread, as an apartment: the calls across processes wait
// while the thread's messages are handled.
void EnsureCom() {
  // The initialiser of a thread_local runs once in each thread, at its first call here, so later
  // calls cost nothing and a new thread gets its own COM setup.
  static thread_local const HRESULT result = Api().coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)result;
}

// Owns one reference and releases it on leaving the scope, also when an exception passes. It is
// handed on by reference, since a copy would release the same pointer twice.
struct Object {
  IAccessible* accessible = nullptr;
  ~Object() {
    if (accessible) accessible->Release();
  }
};

void Open(HWND window, Object& object) {
  EnsureCom();
  // Asks for the client area's object, not the one for the whole window with its frame.
  // OBJID_CLIENT is a negative LONG, hence the cast.
  const HRESULT result = Api().accessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                                          reinterpret_cast<void**>(&object.accessible));
  if (FAILED(result) || !object.accessible)
    throw std::runtime_error("no accessible object (HRESULT " + std::to_string(result) + ")");
}

// The child id that means the object itself; the IAccessible calls take it to choose between the
// object and one of its simple elements.
VARIANT Self() {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

std::string TakeText(BSTR text) {
  if (!text) return {};
  // The length comes from the BSTR and not from a search for a zero. The text is copied before the
  // string is freed, which is the receiver's duty.
  std::string narrow = win::Narrow(std::wstring(text, Api().sysStringLen(text)));
  Api().sysFreeString(text);
  return narrow;
}

long TakeLong(VARIANT& v) {
  // The value has to be taken before the clearing, which empties the variant. -1 marks an answer
  // that is no integer.
  long value = v.vt == VT_I4 ? v.lVal : -1;
  Api().variantClear(&v);
  return value;
}

}  // namespace

AccessibleRead ReadAccessible(HWND window) {
  Object object;
  Open(window, object);
  IAccessible* a = object.accessible;
  AccessibleRead read;
  VARIANT v{};
  if (SUCCEEDED(a->get_accRole(Self(), &v))) read.role = TakeLong(v);
  // Reset so that a call that succeeds without filling it cannot pass on the previous answer.
  v = VARIANT{};
  if (SUCCEEDED(a->get_accState(Self(), &v))) read.state = TakeLong(v);
  BSTR text = nullptr;
  if (SUCCEEDED(a->get_accName(Self(), &text))) read.name = TakeText(text);
  // The string behind the old pointer has been freed by TakeText. A call may succeed and leave the
  // pointer alone, and null then reads as an empty text.
  text = nullptr;
  if (SUCCEEDED(a->get_accDefaultAction(Self(), &text))) read.defaultAction = TakeText(text);
  text = nullptr;
  if (SUCCEEDED(a->get_accValue(Self(), &text))) read.value = TakeText(text);
  return read;
}

long DoDefaultAction(HWND window) {
  Object object;
  Open(window, object);
  // The HRESULT goes back unchecked, so the caller decides what a refusal means; failing to open
  // the object throws instead.
  return object.accessible->accDoDefaultAction(Self());
}

std::string RoleName(long role) {
  switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON:
      return "push button";
    case ROLE_SYSTEM_STATICTEXT:
      return "static text";
    case ROLE_SYSTEM_PROGRESSBAR:
      return "progress bar";
    case ROLE_SYSTEM_CLIENT:
      return "client";
    case ROLE_SYSTEM_GRAPHIC:
      return "graphic";
    default:
      // Other roles keep their number, so a role of 9 reads "role 9" in a failed test.
      return "role " + std::to_string(role);
  }
}

std::string StateNames(long state) {
  // The order of this table is the order of the words in the result, whatever the bits' own order.
  static const struct {
    long bit;
    const char* name;
  } kStates[] = {{STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_FOCUSED, "focused"},
                 {STATE_SYSTEM_PRESSED, "pressed"},         {STATE_SYSTEM_READONLY, "readonly"},
                 {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_FOCUSABLE, "focusable"}};
  std::string names;
  for (const auto& s : kStates) {
    if (!(state & s.bit)) continue;
    names += (names.empty() ? "" : "|") + std::string(s.name);
    // Named bits are taken out, so what is left after the loop is unknown and is added as one
    // decimal number. Focused with an unlisted bit 0x10 gives "focused|16".
    state &= ~s.bit;
  }
  if (state) names += (names.empty() ? "" : "|") + std::to_string(state);
  // No bit set at all gives "normal" instead of an empty text.
  return names.empty() ? "normal" : names;
}

}  // namespace havenlicht::test
