// The two request methods: "LocalizeData" and "GetLocaleForApplet".
#pragma once

#include <string>

#include "service/RequestDispatch.h"

namespace lingora {

// "LocalizeData": the reply document of the applet's localized keys, or "" when the payload names
// no applet or no dictionary can be loaded.
std::u16string HandleLocalizeData(const RequestRecord& record);

// "GetLocaleForApplet": the applet's locale name, "en_US" when the payload lacks the applet ID or
// version or nothing better matches.
std::u16string HandleGetLocaleForApplet(const RequestRecord& record);

}  // namespace lingora
