// A form shown without being activated (a desktop that does not focus new windows, or none):
// the user's first press, or a button clicked by code, runs the form's activation first, once,
// and the handler it reaches finds what the activation set up.
#include "probe_form.h"
#include "support/no_activation.h"
#include "ui_probe_form.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A probe whose OK button needs what the first activation opens, shown without activation.
struct UnactivatedProbe {
    UnactivatedProbe()
    {
        form.OnActivate = [this] {
            form.log << "Form.OnActivate";
            if (form.firstActivation())
                opened = form.setUpRuns += 1;
            if (letMessagesRun)
                QCoreApplication::processEvents();
        };
        ok().setModalResult(mrNone);
        ok().OnClick = [this] {
            form.log << (opened ? QStringLiteral("OKBtn.OnClick after set-up %1").arg(*opened)
                                : QStringLiteral("OKBtn.OnClick before the set-up"));
        };
        form.setAttribute(Qt::WA_ShowWithoutActivating);
        noActivation.emplace(form);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.log.clear();
    }
    Button& ok() const { return *form.ui()->OKBtn; }

    ProbeForm form;
    std::optional<NoActivation> noActivation;
    std::optional<int> opened;
    bool letMessagesRun = false;
};

// Presses the button while the release of the same click already waits among the posted events,
// as when the user clicks faster than the activation runs.
void pressWithReleaseWaiting(Button& button)
{
    const QPoint centre = button.rect().center();
    QCoreApplication::postEvent(&button,
        new QMouseEvent(QEvent::MouseButtonRelease, centre, button.mapToGlobal(centre),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QTest::mousePress(&button, Qt::LeftButton, {}, centre);
}

const QStringList kActivatedThenClicked{ "Form.OnActivate", "OKBtn.OnClick after set-up 1" };

struct FirstInputCase {
    const char* name;
    std::function<void(UnactivatedProbe&)> act;
};

TEST(ActivationBeforeInput, TheFirstInputRunsTheActivationBeforeItsHandlerOnce)
{
    const FirstInputCase cases[] = {
        { "mouse click", [](UnactivatedProbe& p) { QTest::mouseClick(&p.ok(), Qt::LeftButton); } },
        { "Enter on the form",
            [](UnactivatedProbe& p) { QTest::keyClick(&p.form, Qt::Key_Return); } },
        { "space on the focused button",
            [](UnactivatedProbe& p) {
                p.ok().setFocus();
                QTest::keyClick(&p.ok(), Qt::Key_Space);
            } },
        { "click by code", [](UnactivatedProbe& p) { p.ok().click(); } },
    };
    for (const FirstInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnactivatedProbe probe;
        probe.form.setDefaultButton(&probe.ok());
        ASSERT_TRUE(probe.form.awaitsActivation());
        c.act(probe);
        EXPECT_EQ(probe.form.log, kActivatedThenClicked);
        EXPECT_FALSE(probe.form.awaitsActivation());

        // The window system's own activation, when it comes at last, has run already; a second
        // click is a click alone.
        probe.noActivation.reset();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&probe.form, &activate);
        QTest::mouseClick(&probe.ok(), Qt::LeftButton);
        EXPECT_EQ(
            probe.form.log, kActivatedThenClicked + QStringList{ "OKBtn.OnClick after set-up 1" });
        EXPECT_EQ(probe.form.setUpRuns, 1);
    }
}

// The activation lets pending messages run while the release of the same click is already
// waiting: the release is held and follows the press, so the click is not lost and the button
// is not left pressed.
TEST(ActivationBeforeInput, InputThatComesWhileTheActivationRunsFollowsThePress)
{
    UnactivatedProbe probe;
    probe.letMessagesRun = true;
    pressWithReleaseWaiting(probe.ok());
    EXPECT_EQ(probe.form.log, QStringList{ "Form.OnActivate" });
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.form.log.size() == 2; }));
    EXPECT_EQ(probe.form.log, kActivatedThenClicked);
    EXPECT_FALSE(probe.ok().isDown());
}

// The pressed button's position in its window, for input that the window routes as the window
// system's would (to the widget under the pointer, or to the focused one).
QPoint inWindow(const QWidget& widget)
{
    return widget.mapTo(widget.window(), widget.rect().center());
}

// An activation that deletes the very button pressed: the press, and the input held while the
// activation ran, go nowhere; no handler runs and no freed widget is touched.
TEST(ActivationBeforeInput, APressOnAButtonItsActivationDeletesGoesNowhere)
{
    const FirstInputCase cases[] = {
        { "mouse click through the window",
            [](UnactivatedProbe& p) {
                QTest::mouseClick(p.form.windowHandle(), Qt::LeftButton, {}, inWindow(p.ok()));
            } },
        { "press on the button, its release waiting",
            [](UnactivatedProbe& p) {
                p.letMessagesRun = true;
                pressWithReleaseWaiting(p.ok());
            } },
        { "space on the focused button through the window",
            [](UnactivatedProbe& p) {
                p.ok().setFocus();
                QTest::keyClick(p.form.windowHandle(), Qt::Key_Space);
            } },
        { "click by code", [](UnactivatedProbe& p) { p.ok().click(); } },
    };
    for (const FirstInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnactivatedProbe probe;
        QPointer<Button> ok(&probe.ok());
        probe.form.OnActivate = [&] {
            probe.form.log << "Form.OnActivate";
            delete ok.data();
            if (probe.letMessagesRun)
                QCoreApplication::processEvents();
        };
        c.act(probe);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ok.isNull());
        EXPECT_EQ(probe.form.log, QStringList{ "Form.OnActivate" });
        EXPECT_TRUE(probe.form.isVisible());
        EXPECT_FALSE(probe.form.awaitsActivation());
    }
}

// A form activated inside another form's activation (its OnActivate presses a button of a second
// form that awaits its own): each activation holds the input that reaches its own form, and
// hands it on when that activation ends, so the inner click completes while the outer activation
// still runs and the outer click follows its own press.
TEST(ActivationBeforeInput, AnActivationInsideAnotherGetsItsHeldInputWhenItEnds)
{
    UnactivatedProbe outer;
    UnactivatedProbe inner;
    QStringList log;
    outer.form.OnActivate = [&] {
        log << "Outer.OnActivate";
        pressWithReleaseWaiting(inner.ok());
        QCoreApplication::processEvents();
        log << "Outer.OnActivate ends";
    };
    inner.form.OnActivate = [&] {
        log << "Inner.OnActivate";
        // Both releases arrive now: the inner form's and the outer form's.
        QCoreApplication::processEvents();
    };
    outer.ok().OnClick = [&] { log << "Outer.OKBtn.OnClick"; };
    inner.ok().OnClick = [&] { log << "Inner.OKBtn.OnClick"; };

    pressWithReleaseWaiting(outer.ok());
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.size() == 5; }));
    EXPECT_EQ(log,
        QStringList({ "Outer.OnActivate", "Inner.OnActivate", "Inner.OKBtn.OnClick",
            "Outer.OnActivate ends", "Outer.OKBtn.OnClick" }));
    EXPECT_FALSE(outer.ok().isDown());
    EXPECT_FALSE(inner.ok().isDown());
}

// Input to a form that had its activation, and to a form hidden again, passes untouched; a new
// showing awaits its activation again. Another window becoming active in between means the
// form's next activation is an activation of its own.
TEST(ActivationBeforeInput, OnlyAShownFormAwaitingItsActivationIsActivatedByInput)
{
    UnactivatedProbe probe;
    probe.ok().click();
    ASSERT_EQ(probe.form.log, kActivatedThenClicked);

    probe.noActivation.reset();
    auto* box
        = new QMessageBox(QMessageBox::Information, "Note", "Done", QMessageBox::Ok, &probe.form);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }));
    box->close();
    probe.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &probe.form; }));
    EXPECT_EQ(probe.form.log.count("Form.OnActivate"), 2);

    probe.form.hide();
    EXPECT_FALSE(probe.form.awaitsActivation());
    probe.ok().click();
    EXPECT_EQ(probe.form.log.count("Form.OnActivate"), 2);

    probe.noActivation.emplace(probe.form);
    probe.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe.form));
    EXPECT_TRUE(probe.form.awaitsActivation());
}

} // namespace
