// The rig dialog's choice of where the "リグ" button reads from: the radio
// through Hamlib, or WSJT-X / JTDX over UDP with the port and, for operators
// who share the programs' messages with others, a multicast group, or the
// radio FLRig runs, at FLRig's XML-RPC address; on Windows also a rig of
// OmniRig, offered where OmniRig is installed. Only the sources that can run
// on this system are offered (RigSources.h).
#pragma once

#include <QWidget>
#include <vector>

#include "rig/RigSettings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace korvex::rig {

// Whether the system runs OmniRig at all, and which versions it has.
struct OmniRigPresence {
    bool runsHere = false;
    std::vector<int> versions;  // 1 and/or 2
    static OmniRigPresence OfThisSystem();
};

class RigSourceChoice : public QWidget {
    Q_OBJECT

public:
    RigSourceChoice(const RigSettings& current, QWidget* parent = nullptr);
    RigSourceChoice(const RigSettings& current, const OmniRigPresence& omniRig, QWidget* parent = nullptr);

    RigSource source() const;
    // False while WSJT-X / JTDX is chosen with a group that is neither empty
    // nor a multicast group address, or FLRig with an address that is no
    // host:port; a line under the field says so.
    bool acceptable() const;
    // Source, UDP port and group, FLRig's address, and OmniRig's version and
    // rig, as chosen.
    void WriteInto(RigSettings& settings) const;

signals:
    // The source, the port or the group changed.
    void changed();

private:
    void ShowState();
    void ListOmniRigRigs();

    int keptOmniRigVersion_;
    int keptOmniRigRig_;
    QRadioButton* hamlibSource_;
    QRadioButton* wsjtxSource_;
    QSpinBox* udpPort_;
    QLineEdit* udpGroup_;
    QLabel* groupProblem_;
    QRadioButton* flrigSource_;
    QLineEdit* flrigAddress_;
    QLabel* flrigProblem_;
    QRadioButton* omniRigSource_ = nullptr;  // null where OmniRig does not run
    QComboBox* omniRigVersion_ = nullptr;
    QComboBox* omniRigRig_ = nullptr;
    QLabel* omniRigMissing_ = nullptr;
    int chosenOmniRigRig_ = 1;
};

}  // namespace korvex::rig
