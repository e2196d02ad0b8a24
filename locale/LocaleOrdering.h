// Ordering an applet's available locale names by the user's preferences.
//
// `available` is a contiguous array of NUL-terminated UTF-8 names ended by a null pointer; it
// belongs to the caller. Ordering only moves pointers inside it: no string is changed, copied or
// freed, and the closing null stays. Names and preferences are compared as parsed tags, so
// "en_US", "en-US" and "EN-us" are one locale; an unparsable text counts as the empty tag.
//
// For each preference in turn, from the position behind the names ranked so far:
//   1. the name whose full tag equals the preference's;
//   2. a name that is just the preference's language[-Script];
//   3. the name of the system's representative locale of that language[-Script];
//   4. every other name of that language[-Script], in array order.
// A name is ranked once, by the first preference and step that match it. The ordering is stable:
// ties keep array order, and unranked names keep their relative order behind the ranked ones.
//
//   preference "en-US", available {de_DE, en_GB, en_US, fr_FR, en}
//     -> 3, array {en_US, en, en_GB, de_DE, fr_FR}
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lingora::locale {

// Moves the first name at or after `start` that matches `target` to position `start`, shifting
// the names between one place towards the end. The match compares FormatFullTag of both parsed
// texts when `compareFullTag`, else FormatLanguageScript. False, with nothing moved, when no name
// matches or `start` is not inside the array.
bool PromoteMatchingLocale(const char** available, std::size_t start, const char* target,
                           bool compareFullTag);

// Moves the names that match `preferences` to the front in rank order and returns how many it
// moved. 0, with the array unchanged, for an empty array, no preferences or no match; without
// preferences the system locale table is not consulted.
std::size_t OrderLocalesByPreference(const char** available,
                                     const std::vector<std::string>& preferences);

}  // namespace lingora::locale
