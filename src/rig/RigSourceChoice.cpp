#include "rig/RigSourceChoice.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "rig/OmniRigInstallation.h"
#include "rig/OmniRigInterface.h"
#include "rig/RigNetworkAddress.h"
#include "rig/RigSources.h"
#include "text/QtText.h"

namespace korvex::rig {

OmniRigPresence OmniRigPresence::OfThisSystem() {
    return {RigSourceRunsHere(RigSource::OmniRig), InstalledOmniRigVersions()};
}

RigSourceChoice::RigSourceChoice(const RigSettings& current, QWidget* parent)
    : RigSourceChoice(current, OmniRigPresence::OfThisSystem(), parent) {}

RigSourceChoice::RigSourceChoice(const RigSettings& current, const OmniRigPresence& omniRig, QWidget* parent)
    : QWidget(parent),
      keptOmniRigVersion_(current.omniRigVersion),
      keptOmniRigRig_(current.omniRigRig),
      hamlibSource_(new QRadioButton(QString::fromUtf8("無線機 (Hamlib)"), this)),
      wsjtxSource_(new QRadioButton(QString::fromUtf8("WSJT-X / JTDX (UDP)"), this)),
      udpPort_(new QSpinBox(this)),
      udpGroup_(new QLineEdit(text::ToQString(current.udpGroup), this)),
      groupProblem_(new QLabel(QString::fromUtf8("マルチキャストのグループアドレスではありません。"), this)),
      flrigSource_(new QRadioButton(QStringLiteral("FLRig (XML-RPC)"), this)),
      flrigAddress_(new QLineEdit(text::ToQString(current.flrigAddress), this)),
      flrigProblem_(new QLabel(QString::fromUtf8("ホスト:ポート の形ではありません。"), this)) {
    setObjectName(QStringLiteral("sourceChoice"));
    hamlibSource_->setObjectName(QStringLiteral("hamlibSource"));
    wsjtxSource_->setObjectName(QStringLiteral("wsjtxSource"));
    flrigSource_->setObjectName(QStringLiteral("flrigSource"));
    auto* sources = new QButtonGroup(this);
    sources->addButton(hamlibSource_);
    sources->addButton(wsjtxSource_);
    sources->addButton(flrigSource_);
    // OmniRig's button is made below, only where OmniRig runs.
    const auto buttonOf = [this](RigSource source) -> QRadioButton* {
        switch (source) {
            case RigSource::Wsjtx:
                return wsjtxSource_;
            case RigSource::Flrig:
                return flrigSource_;
            case RigSource::OmniRig:
                return nullptr;
            case RigSource::Hamlib:
                break;
        }
        return hamlibSource_;
    };
    QRadioButton* const chosen = buttonOf(current.source);
    (chosen != nullptr ? chosen : hamlibSource_)->setChecked(true);

    udpPort_->setObjectName(QStringLiteral("udpPortEdit"));
    udpPort_->setRange(1, 65535);
    udpPort_->setValue(current.udpPort);
    udpGroup_->setObjectName(QStringLiteral("udpGroupEdit"));
    udpGroup_->setPlaceholderText(QString::fromUtf8("空欄: 127.0.0.1 で受信   例: 239.255.0.1"));
    groupProblem_->setObjectName(QStringLiteral("udpGroupProblem"));
    flrigAddress_->setObjectName(QStringLiteral("flrigAddressEdit"));
    flrigAddress_->setPlaceholderText(
        QString::fromUtf8("ホスト:ポート   既定: %1").arg(QLatin1String(kFlrigDefaultAddress)));
    flrigProblem_->setObjectName(QStringLiteral("flrigAddressProblem"));

    auto* choice = new QHBoxLayout;
    choice->addWidget(hamlibSource_);
    choice->addWidget(wsjtxSource_);
    choice->addWidget(flrigSource_);
    choice->addStretch(1);
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QString::fromUtf8("取り込み元"), choice);
    form->addRow(QString::fromUtf8("UDP ポート"), udpPort_);
    form->addRow(QString::fromUtf8("マルチキャスト グループ"), udpGroup_);
    form->addRow(QString(), groupProblem_);
    form->addRow(QString::fromUtf8("FLRig のアドレス"), flrigAddress_);
    form->addRow(QString(), flrigProblem_);

    if (omniRig.runsHere) {
        omniRigSource_ = new QRadioButton(QStringLiteral("OmniRig"), this);
        omniRigSource_->setObjectName(QStringLiteral("omniRigSource"));
        sources->addButton(omniRigSource_);
        choice->insertWidget(2, omniRigSource_);
        omniRigVersion_ = new QComboBox(this);
        omniRigVersion_->setObjectName(QStringLiteral("omniRigVersionList"));
        for (int version : omniRig.versions) {
            omniRigVersion_->addItem(QStringLiteral("OmniRig %1").arg(version), version);
        }
        omniRigRig_ = new QComboBox(this);
        omniRigRig_->setObjectName(QStringLiteral("omniRigRigList"));
        omniRigMissing_ = new QLabel(QString::fromUtf8("OmniRig がインストールされていません。"), this);
        omniRigMissing_->setObjectName(QStringLiteral("omniRigMissing"));
        auto* omniRigRow = new QHBoxLayout;
        omniRigRow->addWidget(omniRigVersion_);
        omniRigRow->addWidget(omniRigRig_);
        omniRigRow->addWidget(omniRigMissing_);
        omniRigRow->addStretch(1);
        form->addRow(QStringLiteral("OmniRig"), omniRigRow);
        const int shown = omniRigVersion_->findData(current.omniRigVersion);
        omniRigVersion_->setCurrentIndex(shown >= 0 ? shown : 0);
        chosenOmniRigRig_ = current.omniRigRig;
        ListOmniRigRigs();
        omniRigMissing_->setVisible(omniRig.versions.empty());
        omniRigVersion_->setVisible(!omniRig.versions.empty());
        omniRigRig_->setVisible(!omniRig.versions.empty());
        omniRigSource_->setEnabled(!omniRig.versions.empty());
        if (current.source == RigSource::OmniRig && !omniRig.versions.empty())
            omniRigSource_->setChecked(true);
        connect(omniRigVersion_, &QComboBox::currentIndexChanged, this, [this] {
            ListOmniRigRigs();
            emit changed();
        });
        connect(omniRigRig_, &QComboBox::activated, this, [this] {
            chosenOmniRigRig_ = omniRigRig_->currentData().toInt();
            emit changed();
        });
    }

    connect(sources, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (!checked) return;
        ShowState();
        emit changed();
    });
    connect(udpPort_, &QSpinBox::valueChanged, this, &RigSourceChoice::changed);
    for (QLineEdit* edit : {udpGroup_, flrigAddress_}) {
        connect(edit, &QLineEdit::textChanged, this, [this] {
            ShowState();
            emit changed();
        });
    }
    ShowState();
}

RigSource RigSourceChoice::source() const {
    if (omniRigSource_ != nullptr && omniRigSource_->isChecked()) return RigSource::OmniRig;
    if (wsjtxSource_->isChecked()) return RigSource::Wsjtx;
    if (flrigSource_->isChecked()) return RigSource::Flrig;
    return RigSource::Hamlib;
}

void RigSourceChoice::ListOmniRigRigs() {
    const int rigs = omnirig::RigCount(omnirig::VersionOf(omniRigVersion_->currentData().toInt()));
    omniRigRig_->clear();
    for (int rig = 1; rig <= rigs; ++rig) omniRigRig_->addItem(QStringLiteral("Rig %1").arg(rig), rig);
    const int shown = omniRigRig_->findData(chosenOmniRigRig_);
    omniRigRig_->setCurrentIndex(shown >= 0 ? shown : 0);
}

bool RigSourceChoice::acceptable() const {
    switch (source()) {
        case RigSource::Wsjtx: {
            const QString group = udpGroup_->text().trimmed();
            return group.isEmpty() || QHostAddress(group).isMulticast();
        }
        case RigSource::Flrig: {
            const QString address = flrigAddress_->text().trimmed();
            return address.isEmpty() ||
                   ParseNetworkAddress(text::ToCp932(address), kFlrigDefaultTcpPort).has_value();
        }
        case RigSource::OmniRig:
        case RigSource::Hamlib:
            break;
    }
    return true;
}

void RigSourceChoice::WriteInto(RigSettings& settings) const {
    settings.source = source();
    settings.udpPort = udpPort_->value();
    settings.udpGroup = text::ToCp932(udpGroup_->text().trimmed());
    const QString flrig = flrigAddress_->text().trimmed();
    settings.flrigAddress = flrig.isEmpty() ? std::string(kFlrigDefaultAddress) : text::ToCp932(flrig);
    // Without OmniRig here the stored choice stays for where it runs.
    settings.omniRigVersion = keptOmniRigVersion_;
    settings.omniRigRig = keptOmniRigRig_;
    if (omniRigVersion_ != nullptr && omniRigVersion_->count() > 0) {
        settings.omniRigVersion = omniRigVersion_->currentData().toInt();
        settings.omniRigRig = omniRigRig_->currentData().toInt();
    }
}

void RigSourceChoice::ShowState() {
    const bool wsjtx = source() == RigSource::Wsjtx;
    udpPort_->setEnabled(wsjtx);
    udpGroup_->setEnabled(wsjtx);
    groupProblem_->setVisible(wsjtx && !acceptable());
    const bool flrig = source() == RigSource::Flrig;
    flrigAddress_->setEnabled(flrig);
    flrigProblem_->setVisible(flrig && !acceptable());
    if (omniRigVersion_ != nullptr) {
        const bool omniRig = source() == RigSource::OmniRig;
        omniRigVersion_->setEnabled(omniRig);
        omniRigRig_->setEnabled(omniRig);
    }
}

}  // namespace korvex::rig
