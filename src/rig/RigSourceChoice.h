// The rig dialog's choice of where the "リグ" button reads from: the radio
// through Hamlib, or WSJT-X / JTDX over UDP with the port and, for operators
// who share the programs' messages with others, a multicast group, or the
// radio FLRig runs, at FLRig's XML-RPC address. Only the sources that can run
// on this system are offered (RigSources.h).
#pragma once

#include <QWidget>

#include "rig/RigSettings.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace korvex::rig {

class RigSourceChoice : public QWidget {
    Q_OBJECT

public:
    RigSourceChoice(const RigSettings& current, QWidget* parent = nullptr);

    RigSource source() const;
    // False while WSJT-X / JTDX is chosen with a group that is neither empty
    // nor a multicast group address, or FLRig with an address that is no
    // host:port; a line under the field says so.
    bool acceptable() const;
    // Source, UDP port and group, and FLRig's address, as chosen.
    void WriteInto(RigSettings& settings) const;

signals:
    // The source, the port or the group changed.
    void changed();

private:
    void ShowState();

    QRadioButton* hamlibSource_;
    QRadioButton* wsjtxSource_;
    QSpinBox* udpPort_;
    QLineEdit* udpGroup_;
    QLabel* groupProblem_;
    QRadioButton* flrigSource_;
    QLineEdit* flrigAddress_;
    QLabel* flrigProblem_;
};

}  // namespace korvex::rig
