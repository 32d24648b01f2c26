// The program's own terminate handler, linked into Havenlicht.exe alone.
// The C++ runtime's default one (libstdc++'s "verbose" handler) names the
// escaped exception's type through the runtime's name demangler, which
// nothing else in the program uses and which would add some 45 KB to the
// program file. Defined under the default's name, this one takes its place
// in the static link (and so also where std::set_terminate(nullptr) puts the
// default back). It says what the default says, on the error output, with
// the type's name as the compiler spells it, and ends the program the same
// way. Every handler of the program catches what it throws, so it runs only
// for an exception that leaves a destructor or a function that must not
// throw.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  static bool terminating = false;
  if (terminating) {
    std::fputs("terminate called recursively\n", stderr);
    std::abort();
  }
  terminating = true;
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) {
    std::fputs("terminate called without an active exception\n", stderr);
    std::abort();
  }
  std::fprintf(stderr, "terminate called after throwing an instance of '%s'\n", type->name());
  try {
    throw;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "  what():  %s\n", error.what());
  } catch (...) {
  }
  std::abort();
}

}  // namespace __gnu_cxx
