// What the test set for a rig: read from the state file (an INI file, one
// section per rig, "[Rig1]" to "[Rig4]") at every property read, so that a
// test changes the rig between reads by writing the file. A key that is not
// there reads 0, as OmniRig answers for a value the rig definition does not
// give; StatusStr reads empty.
#pragma once

#include <string>

namespace korvex::omnirig_standin {

// `key` is "Status", "Freq", "FreqA", "FreqB", "Vfo" or "Mode"; numbers in
// decimal or with 0x in hexadecimal.
long ReadRigNumber(const std::wstring& stateFile, int rig, const wchar_t* key);
std::wstring ReadRigText(const std::wstring& stateFile, int rig, const wchar_t* key);

}  // namespace korvex::omnirig_standin
