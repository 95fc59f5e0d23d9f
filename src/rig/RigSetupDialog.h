// The operator's choice of rig: the model from Hamlib's list (with a filter
// box, the rigctld model first), the port or network address, the serial
// speed where the model uses a serial port, and a test that reads the rig
// with the choice as it stands and shows what came back. Above them, the
// choice of source: the radio, or WSJT-X / JTDX over UDP (RigSourceChoice),
// which leaves the radio's part unused.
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
class QStandardItemModel;

namespace korvex::rig {

class RigReader;
class RigSourceChoice;

class RigSetupDialog : public QDialog {
    Q_OBJECT

public:
    RigSetupDialog(std::shared_ptr<RigControl> control, const RigSettings& current,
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
    int chosenModel_;
    bool filtering_ = false;
    QLineEdit* modelFilter_;
    QListView* modelList_;
    QStandardItemModel* modelItems_;
    QSortFilterProxyModel* shownModels_;
    QLineEdit* portEdit_;
    QComboBox* speedList_;
    QPushButton* testButton_;
    QLabel* testResult_;
    QDialogButtonBox* buttons_;
    RigReader* reader_;
};

}  // namespace korvex::rig
