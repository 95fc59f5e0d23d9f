// The spot log's setting: how many minutes back the post button looks for
// the same station on the same band (0 turns the question off).
#pragma once

#include <QDialog>

class QSpinBox;

namespace korvex::spotlog {

class SpotLogSettingsDialog : public QDialog {
    Q_OBJECT

public:
    SpotLogSettingsDialog(int dupeMinutes, QWidget* parent = nullptr);

    int dupeMinutes() const;
    QSpinBox* minutesField() const { return minutes_; }

private:
    QSpinBox* minutes_ = nullptr;
};

}  // namespace korvex::spotlog
