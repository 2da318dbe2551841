#pragma once
// The base of every form and dialog. A form class loads its Qt Designer description in its
// constructor, binds its handlers to the moments below and to its controls' events, and then
// calls created(), which runs OnCreate.
//
// Moments, in the order the class library gives them:
// - OnCreate: once, when created() is called at the end of the form's constructor.
// - OnActivate: every time the window becomes the active window, also when it becomes active
//   again after its own message box or file dialog closed. One-time set-up belongs behind
//   firstActivation(), which is true once per showing. A window that is shown but not yet
//   activated (a desktop that does not focus new windows, or none at all) is activated by the
//   user's first press on it, and OnActivate runs before that press is delivered, as on Windows;
//   a button clicked by code before then runs it first too (see ActivationBeforeInput).
// - OnCloseQuery(canClose): before the form closes (by code, title bar, a button's modal result
//   or Esc); canClose starts true, false keeps the form open.
// - OnClose: after the close was allowed, before the window hides. The first-activation flag is
//   cleared then, so the next showing runs its set-up again.
//
// A form embedded into a panel of another form (embedIn) is a borderless child filling the panel:
// it has no window of its own and so no activation; its host calls what it needs itself.
#include "platform/forms/event.h"

#include <QDialog>

class QAbstractButton;

// What a form's closing returns to exec(); values as the class library numbers them.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

class FormBase : public QDialog {
    Q_OBJECT
public:
    enum class Position { Designed, ScreenCenter };
    enum class BorderStyle { Sizeable, Dialog };

    explicit FormBase(QWidget* parent = nullptr);

    Event<> OnCreate;
    Event<> OnActivate;
    Event<bool&> OnCloseQuery;
    Event<> OnClose;

    // Place of the window when it is shown: where it was designed, or in the screen's centre.
    void setPosition(Position position) { m_position = position; }
    // Dialog: fixed size at the designed size, no minimise or maximise buttons. Sizeable (a new
    // form's style): a normal window with both.
    void setBorderStyle(BorderStyle style);
    // The title bar's minimise and maximise buttons, beside the system menu and the close button;
    // set after the border style, which gives each style its own.
    void setMinMaxButtons(bool minimize, bool maximize);
    // Hides every title-bar button (close included); the title stays.
    void hideTitleBarButtons();

    // Makes the form a borderless child that fills `panel` (in the panel's layout, which is
    // created when the panel has none) and shows it there.
    void embedIn(QWidget* panel);
    bool isEmbedded() const { return !isWindow(); }

    // Enter anywhere in the form clicks the default button (a focused push button takes Enter
    // itself); Esc clicks the cancel button, and does nothing without one.
    void setDefaultButton(QAbstractButton* button);
    void setCancelButton(QAbstractButton* button);

    // Closes the form with a result, through OnCloseQuery and OnClose.
    void closeWithResult(int modalResult) { done(modalResult); }
    int modalResult() const { return result(); }

    // True the first time it is asked after the form was shown, false after that until the form
    // closes: the guard of each form's one-time set-up on activation.
    bool firstActivation();

    // True while the window is shown and has had no activation since it was shown.
    bool awaitsActivation() const;
    // Asks the window system to activate the window and runs OnActivate now, when the window
    // awaits its activation; the activation that the window system then reports has already run.
    void activateBeforeInput();

    void done(int result) override;

protected:
    // Runs OnCreate; the form's constructor calls it last.
    void created();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeOnScreen();

    Position m_position = Position::Designed;
    BorderStyle m_borderStyle = BorderStyle::Sizeable;
    QAbstractButton* m_defaultButton = nullptr;
    QAbstractButton* m_cancelButton = nullptr;
    void runActivation();

    bool m_activatedThisShowing = false;
    bool m_activatedSinceShown = false;
    // OnActivate ran ahead of the window system's activation, which is not run again when it
    // comes, unless another window became active meanwhile.
    bool m_activationRanAhead = false;
    bool m_placed = false;
};
