#include "rig/RigSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <array>

#include "rig/RigNetworkAddress.h"
#include "rig/RigReader.h"
#include "rig/RigReadingSummary.h"
#include "rig/RigSourceChoice.h"
#include "rig/RigWorker.h"
#include "rig/RigctldProtocol.h"
#include "text/QtText.h"

namespace korvex::rig {

namespace {

constexpr int kModelRole = Qt::UserRole + 1;

// The usual serial speeds; 0 leaves the model's own.
constexpr int kSerialSpeeds[] = {0, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

bool OnlyRigctld(const std::vector<RigModelInfo>& models) {
    return models.size() == 1 && models.front().model == kRigctldModel;
}

// rigctld's address from the settings' port; localhost:4532 for a port that
// is none (a serial device from a file written elsewhere).
NetworkAddress RigctldAddress(const std::string& port) {
    return ParseNetworkAddress(port, kRigctldTcpPort)
        .value_or(*ParseNetworkAddress(kRigctldDefaultPort, kRigctldTcpPort));
}

QString ModelText(const RigModelInfo& info) {
    return QStringLiteral("%1 %2 (%3)")
        .arg(QString::fromLatin1(info.manufacturer.c_str()), QString::fromLatin1(info.name.c_str()))
        .arg(info.model);
}

}  // namespace

RigSetupDialog::RigSetupDialog(std::shared_ptr<RigControl> control, const RigSettings& current,
                               QWidget* parent)
    : RigSetupDialog(std::make_shared<RigWorkerThread>(std::move(control)), current, parent) {}

RigSetupDialog::RigSetupDialog(std::shared_ptr<RigWorkerThread> worker, const RigSettings& current,
                               QWidget* parent)
    : QDialog(parent),
      sourceChoice_(new RigSourceChoice(current, this)),
      models_(worker->control().Models()),
      networkOnly_(OnlyRigctld(models_)),
      chosenModel_(current.model),
      modelFilter_(new QLineEdit(this)),
      modelList_(new QListView(this)),
      modelItems_(new QStandardItemModel(this)),
      shownModels_(new QSortFilterProxyModel(this)),
      portEdit_(new QLineEdit(text::ToQString(current.port), this)),
      speedList_(new QComboBox(this)),
      hostEdit_(new QLineEdit(this)),
      networkPortEdit_(new QSpinBox(this)),
      testButton_(new QPushButton(QString::fromUtf8("接続テスト"), this)),
      testResult_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      reader_(new RigReader(std::move(worker), this)) {
    setObjectName(QStringLiteral("rigSetupDialog"));
    setWindowTitle(QString::fromUtf8("リグの設定"));

    modelFilter_->setObjectName(QStringLiteral("modelFilter"));
    modelFilter_->setPlaceholderText(QString::fromUtf8("メーカー名・機種名・番号で絞り込み"));
    modelFilter_->setClearButtonEnabled(true);
    modelList_->setObjectName(QStringLiteral("modelList"));
    modelList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modelList_->setSelectionMode(QAbstractItemView::SingleSelection);
    modelList_->setUniformItemSizes(true);  // several hundred models
    shownModels_->setSourceModel(modelItems_);
    shownModels_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    modelList_->setModel(shownModels_);
    BuildModelList(current.model);

    portEdit_->setObjectName(QStringLiteral("portEdit"));
    portEdit_->setPlaceholderText(QString::fromUtf8("/dev/ttyUSB0 または ホスト:ポート"));
    speedList_->setObjectName(QStringLiteral("speedList"));
    for (int speed : kSerialSpeeds) {
        speedList_->addItem(speed == 0 ? QString::fromUtf8("機種の既定") : QString::number(speed), speed);
    }
    if (speedList_->findData(current.serialSpeed) < 0) {
        speedList_->addItem(QString::number(current.serialSpeed), current.serialSpeed);
    }
    speedList_->setCurrentIndex(speedList_->findData(current.serialSpeed));

    const NetworkAddress rigctld = RigctldAddress(current.port);
    hostEdit_->setObjectName(QStringLiteral("hostEdit"));
    hostEdit_->setText(text::ToQString(rigctld.host));
    hostEdit_->setPlaceholderText(QStringLiteral("localhost"));
    networkPortEdit_->setObjectName(QStringLiteral("networkPortEdit"));
    networkPortEdit_->setRange(1, 65535);
    networkPortEdit_->setValue(rigctld.port);

    testButton_->setObjectName(QStringLiteral("testButton"));
    testResult_->setObjectName(QStringLiteral("testResult"));
    testResult_->setWordWrap(true);
    testResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    buttons_->setObjectName(QStringLiteral("buttonBox"));

    auto* form = new QFormLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceChoice_);
    if (networkOnly_) {
        form->addRow(QString::fromUtf8("rigctld のホスト"), hostEdit_);
        form->addRow(QString::fromUtf8("ポート"), networkPortEdit_);
        for (QWidget* unused : {static_cast<QWidget*>(modelFilter_), static_cast<QWidget*>(modelList_),
                                static_cast<QWidget*>(portEdit_), static_cast<QWidget*>(speedList_)}) {
            unused->hide();
        }
        layout->addLayout(form);
        layout->addStretch(1);
    } else {
        form->addRow(QString::fromUtf8("ポート / アドレス"), portEdit_);
        form->addRow(QString::fromUtf8("通信速度 [bps]"), speedList_);
        hostEdit_->hide();
        networkPortEdit_->hide();
        layout->addWidget(new QLabel(QString::fromUtf8("機種"), this));
        layout->addWidget(modelFilter_);
        layout->addWidget(modelList_, 1);
        layout->addLayout(form);
    }
    layout->addWidget(testButton_, 0, Qt::AlignLeft);
    layout->addWidget(testResult_);
    layout->addWidget(buttons_);
    resize(460, networkOnly_ ? 220 : 520);

    // The highlighted model is the choice. Filtering moves the list's
    // selection on by itself; that is no choice of the operator's, so the
    // choice stays, highlighted when in sight and nothing highlighted else.
    connect(modelFilter_, &QLineEdit::textChanged, this, [this](const QString& filter) {
        filtering_ = true;
        shownModels_->setFilterFixedString(filter);
        modelList_->clearSelection();
        filtering_ = false;
        ShowModel(chosenModel_);
    });
    connect(modelList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList selected = modelList_->selectionModel()->selectedIndexes();
        if (!filtering_ && !selected.isEmpty()) ModelChosen(selected.first());
    });
    connect(testButton_, &QPushButton::clicked, this, &RigSetupDialog::TestConnection);
    connect(reader_, &RigReader::readingArrived, this, [this](const RigReading& reading) {
        testButton_->setEnabled(true);
        testResult_->setText(text::ToQString(RigReadingSummary(reading)));
    });
    connect(reader_, &RigReader::readFailed, this, [this](const QString& message) {
        testButton_->setEnabled(true);
        testResult_->setText(message);
    });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(sourceChoice_, &RigSourceChoice::changed, this, &RigSetupDialog::SourceChosen);

    ShowModel(current.model);
    SourceChosen();
    if (networkOnly_) {
        hostEdit_->setFocus();
    } else {
        modelFilter_->setFocus();
    }
}

void RigSetupDialog::SourceChosen() {
    const bool radio = sourceChoice_->source() == RigSource::Hamlib;
    const std::array<QWidget*, 5> radioParts = {modelFilter_, modelList_, portEdit_, hostEdit_,
                                                networkPortEdit_};
    for (QWidget* part : radioParts) part->setEnabled(radio);
    // The test reads the radio through the same worker as the button: through
    // Hamlib, OmniRig or FLRig.
    testButton_->setEnabled(sourceChoice_->source() != RigSource::Wsjtx);
    ModelChosen(QModelIndex());
    if (!radio) speedList_->setEnabled(false);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(sourceChoice_->acceptable());
}

void RigSetupDialog::BuildModelList(int currentModel) {
    bool listed = false;
    for (const RigModelInfo& info : models_) {
        auto* item = new QStandardItem(ModelText(info));
        item->setData(info.model, kModelRole);
        modelItems_->appendRow(item);
        listed = listed || info.model == currentModel;
    }
    // A model from the settings file that this Hamlib does not know stays
    // choosable, so that OK does not change it behind the operator's back.
    if (!listed) {
        auto* item = new QStandardItem(QString::fromUtf8("(Hamlib の一覧にない番号) (%1)").arg(currentModel));
        item->setData(currentModel, kModelRole);
        modelItems_->insertRow(0, item);
    }
}

void RigSetupDialog::ShowModel(int model) {
    for (int row = 0; row < shownModels_->rowCount(); ++row) {
        const QModelIndex index = shownModels_->index(row, 0);
        if (index.data(kModelRole).toInt() != model) continue;
        modelList_->setCurrentIndex(index);
        modelList_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        break;
    }
    ModelChosen(QModelIndex());
}

void RigSetupDialog::ModelChosen(const QModelIndex& proxyIndex) {
    if (proxyIndex.isValid()) chosenModel_ = proxyIndex.data(kModelRole).toInt();
    bool serial = false;
    for (const RigModelInfo& info : models_) {
        if (info.model == chosenModel_) serial = info.serialPort;
    }
    speedList_->setEnabled(serial);
}

RigSettings RigSetupDialog::ChosenSettings() const {
    RigSettings settings;
    settings.configured = true;
    sourceChoice_->WriteInto(settings);
    if (networkOnly_) {
        const QString host = hostEdit_->text().trimmed();
        settings.port = FormatNetworkAddress(
            {host.isEmpty() ? std::string("localhost") : text::ToCp932(host), networkPortEdit_->value()});
        return settings;  // rigctld's model, no serial speed
    }
    settings.model = chosenModel_;
    settings.port = text::ToCp932(portEdit_->text().trimmed());
    settings.serialSpeed = speedList_->currentData().toInt();
    return settings;
}

void RigSetupDialog::TestConnection() {
    if (!reader_->Start(ChosenSettings())) return;
    testButton_->setEnabled(false);
    testResult_->setText(QString::fromUtf8("読み取り中..."));
}

}  // namespace korvex::rig
