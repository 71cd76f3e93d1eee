#include "framework/ui/UIArgs.h"

#include <cxxabi.h>

#include <cstdlib>

namespace framework::detail {

std::string UIArgTypeName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : type.name();
    std::free(d);
    if (out.rfind("framework::", 0) == 0) out = out.substr(11);
    // std::string is reported by its usual name rather than its template spelling.
    if (out.find("std::__cxx11::basic_string<char") == 0) out = "std::string";
    return out;
}

}  // namespace framework::detail
