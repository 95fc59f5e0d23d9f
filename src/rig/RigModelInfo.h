// One rig model as Hamlib lists it.
#pragma once

#include <string>

namespace korvex::rig {

struct RigModelInfo {
    int model = 0;             // Hamlib's model number
    std::string manufacturer;  // ASCII, as Hamlib names it ("Hamlib", "Icom", ...)
    std::string name;          // ASCII ("NET rigctl", "IC-7300", ...)
    bool serialPort = false;   // reached through a serial port, so the serial speed applies
};

}  // namespace korvex::rig
