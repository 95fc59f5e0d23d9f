// The operator's choice of rig: the model from Hamlib's list (with a filter
// box, the rigctld model first), the port or network address, the serial
// speed where the model uses a serial port, and a test that reads the rig
// with the choice as it stands and shows what came back. With a rig control
// that knows rigctld's model only (the network client on Windows) it asks
// for rigctld's host and port alone. Above them, the choice of source: the
// radio, WSJT-X / JTDX over UDP, or on Windows a rig of OmniRig
// (RigSourceChoice); the last two leave the radio's part unused, and the
// test reads OmniRig's rig as it reads the radio.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "rig/RigControl.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QStandardItemModel;

namespace korvex::rig {

class RigReader;
class RigWorkerThread;
class RigSourceChoice;

class RigSetupDialog : public QDialog {
    Q_OBJECT

public:
    // The test reads through a worker thread of the dialog's own.
    RigSetupDialog(std::shared_ptr<RigControl> control, const RigSettings& current,
                   QWidget* parent = nullptr);
    // The test reads through `worker`, shared with the rig button, so that
    // the rig is never read twice at once.
    RigSetupDialog(std::shared_ptr<RigWorkerThread> worker, const RigSettings& current,
                   QWidget* parent = nullptr);

    // The choice as the dialog shows it, marked as configured.
    RigSettings ChosenSettings() const;

private:
    void BuildModelList(int currentModel);
    void ShowModel(int model);
    void ModelChosen(const QModelIndex& proxyIndex);
    void TestConnection();
    void SourceChosen();

    RigSourceChoice* sourceChoice_;
    std::vector<RigModelInfo> models_;
    bool networkOnly_;  // rigctld's model alone: host and port
    int chosenModel_;
    bool filtering_ = false;
    QLineEdit* modelFilter_;
    QListView* modelList_;
    QStandardItemModel* modelItems_;
    QSortFilterProxyModel* shownModels_;
    QLineEdit* portEdit_;
    QComboBox* speedList_;
    QLineEdit* hostEdit_;
    QSpinBox* networkPortEdit_;
    QPushButton* testButton_;
    QLabel* testResult_;
    QDialogButtonBox* buttons_;
    RigReader* reader_;
};

}  // namespace korvex::rig
