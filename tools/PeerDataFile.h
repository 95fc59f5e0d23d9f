// The QSO data file of korvex-hamlog-peer (see HamlogPeer.cpp), as the tests
// and benchmarks write it for one peer.
#pragma once

#include <fstream>
#include <string>

namespace korvex::tools {

// Writes a peer data file (UTF-8) for call signs starting with `prefix`: an
// input-window QSO "<prefix>IN", a selected QSO "<prefix>SEL" and records
// 1..records called "<prefix>R<k>". `remarks` is Remarks1.
inline void WritePeerData(const std::string& path, const std::string& prefix, int records,
                          const std::string& remarks) {
    std::ofstream out(path, std::ios::binary);
    auto line = [&](const std::string& key, const std::string& call) {
        out << key << '\t' << call << "\t26/12/15\t1203J\t599\t599\t7.0125\tCW\t1001\tPM95\tJ\tTaro\t東京都\t"
            << remarks << "\t\n";
    };
    line("input", prefix + "IN");
    line("selection", prefix + "SEL");
    for (int k = 1; k <= records; ++k) line(std::to_string(k), prefix + "R" + std::to_string(k));
}

}  // namespace korvex::tools
