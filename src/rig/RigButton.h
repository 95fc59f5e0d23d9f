// The "リグ" button: takes the frequency and mode from the radio.
//
// A click (or Alt+R) reads the rig on the rig worker thread; the window
// stays responsive, and a click while a read runs does nothing. A read gives
// frequencyAndModeRead(); a failure shows one message box and gives no
// signal. Without a configured rig a click asks for one first; a right-click
// always does.
//
// With WSJT-X / JTDX as the source, the button listens to their UDP messages
// from the moment that source is set, and a click gives stationRead() with
// the station of the program heard last (or shows why there is none) at
// once, without a read in the background.
#pragma once

#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>

#include "rig/RigControl.h"

namespace korvex::rig {

class RigReader;
class WsjtxListener;

class RigButton : public QPushButton {
    Q_OBJECT

public:
    // Shows a failure's message to the operator; by default a warning box
    // with the caption "Korvex".
    using MessageHook = std::function<void(QWidget* parent, const QString& message)>;
    // Asks the operator for the rig, starting from `settings`; true with the
    // choice in `settings`, false when cancelled. By default RigSetupDialog.
    using SetupHook = std::function<bool(QWidget* parent, RigSettings& settings)>;

    // Reads through the platform's rig control (PlatformRigControl.h).
    explicit RigButton(QWidget* parent = nullptr);
    RigButton(std::shared_ptr<RigControl> control, QWidget* parent = nullptr);
    ~RigButton() override;

    // The rig from the settings file (load) and back (save). Setting the
    // WSJT-X / JTDX source starts listening; another source stops it.
    const RigSettings& rigSettings() const { return settings_; }
    void SetRigSettings(const RigSettings& settings);

    // What hears WSJT-X and JTDX (also the tests' way to its clock and its
    // datagram signal).
    WsjtxListener& wsjtxListener() const { return *listener_; }

    void SetMessageHook(MessageHook hook);
    void SetSetupHook(SetupHook hook);

    bool IsReading() const;

    // Asks for the rig (as a right-click does); true when the operator chose one.
    bool ChooseRig();

signals:
    // A read succeeded. `frequencyKhz` is the frequency field's text
    // ("7024.5"); `modeItem` is the mode list's item text ("SSB", "CW", "FM",
    // "AM", "RTTY"), or empty when the rig's mode maps to none and the entry
    // keeps its mode.
    void frequencyAndModeRead(const QString& frequencyKhz, const QString& modeItem);
    // A click took the station WSJT-X or JTDX shows: its call sign in upper
    // case (empty when the program has no DX call), the dial frequency
    // ("7074.0") and the mode item ("WS", or empty when the entry keeps its
    // mode).
    void stationRead(const QString& callSign, const QString& frequencyKhz, const QString& modeItem);
    // The operator chose a rig in the dialog.
    void rigSettingsChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ReadRig();
    void ReadingArrived(const RigReading& reading);
    bool ListenAsChosen();
    void TakeStation();

    RigReader* reader_;
    WsjtxListener* listener_;
    RigSettings settings_;
    MessageHook showMessage_;
    SetupHook setUp_;
};

}  // namespace korvex::rig
