// Tests of the game window: its design, its card faces, focus and keys, drawing, and where clicks land.
#include "form1.h"
#include "recording_sound.h"
#include "scripted_random.h"
#include "window_clicks.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

const QColor table_green(0, 128, 0);

class Window : public testing::Test {
protected:
    QColor pixel_at(QPoint position) { return form.grab().toImage().pixelColor(position); }

    ScriptedRandom random;
    RecordingSound sound;
    Form1 form{random, sound};
};

struct GeometryCase {
    std::string name;
    std::function<QWidget*(Form1&)> control;
    QRect pixels;
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const GeometryCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

class DesignGeometry : public Window, public testing::WithParamInterface<GeometryCase> {};

TEST_P(DesignGeometry, IsTheDesignInPixels)
{
    EXPECT_EQ(GetParam().control(form)->geometry(), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, DesignGeometry,
    testing::Values(GeometryCase{"box_0", [](Form1& f) { return f.Image1[0]; }, {24, 24, 33, 57}},
                    GeometryCase{"box_9", [](Form1& f) { return f.Image1[9]; }, {384, 24, 33, 57}},
                    GeometryCase{"box_50", [](Form1& f) { return f.Image1[50]; }, {24, 344, 33, 57}},
                    GeometryCase{"box_51", [](Form1& f) { return f.Image1[51]; }, {64, 344, 33, 57}},
                    GeometryCase{"new", [](Form1& f) { return f.cmdNew; }, {24, 408, 65, 33}},
                    GeometryCase{"hint", [](Form1& f) { return f.cmdHint; }, {104, 408, 65, 33}}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return info.param.name; });

TEST_F(Window, BoxesStandInTenColumns)
{
    for (std::size_t p = 0; p < 52; ++p) {
        const QRect box = form.Image1[p]->geometry();
        EXPECT_EQ(box.size(), QSize(33, 57)) << "box " << p;
        if (p % 10 != 9 && p != 51) {
            EXPECT_EQ(form.Image1[p + 1]->geometry().topLeft(), box.topLeft() + QPoint(40, 0))
                << "box " << p;
        }
        if (p + 10 < 52) {
            EXPECT_EQ(form.Image1[p + 10]->geometry().topLeft(), box.topLeft() + QPoint(0, 64))
                << "box " << p;
        }
    }
    EXPECT_EQ(form.Shape1[0]->size(), QSize(33, 57));
}

TEST_F(Window, IsOneFixedWindowTitledZelmora)
{
    EXPECT_EQ(form.windowTitle(), "Zelmora");
    EXPECT_EQ(form.geometry(), QRect(118, 34, 424, 447));
    EXPECT_EQ(form.minimumSize(), QSize(424, 447));
    EXPECT_EQ(form.maximumSize(), QSize(424, 447));
    EXPECT_FALSE(form.windowIcon().isNull());

    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Window));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(Window, ControlsAtCreation)
{
    for (std::size_t p = 0; p < 52; ++p) {
        EXPECT_EQ(form.Image1[p]->picture(), form.face(static_cast<int>(p))) << "box " << p;
        EXPECT_FALSE(form.Image1[p]->isHidden()) << "box " << p;
        EXPECT_EQ(form.shown_card[p], 0) << "place " << p;
    }
    EXPECT_TRUE(form.Shape1[0]->isHidden());
    EXPECT_TRUE(form.imgTmp->isHidden());
    EXPECT_EQ(form.imgTmp->picture(), nullptr);
    EXPECT_EQ(form.cmdNew->text(), "New");
    EXPECT_EQ(form.cmdHint->text(), "Hint");
    for (const QPushButton* button : {form.cmdNew, form.cmdHint}) {
        EXPECT_FALSE(button->isHidden());
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(Window, FacesAreFiftyTwoDistinctOpaqueCards)
{
    for (int c = 0; c < 52; ++c) {
        const QImage face = form.face(c)->toImage();
        EXPECT_EQ(face.size(), QSize(59, 95)) << "face " << c;
        EXPECT_FALSE(face.hasAlphaChannel()) << "face " << c;
        for (int other = 0; other < c; ++other)
            EXPECT_NE(face, form.face(other)->toImage()) << "faces " << other << " and " << c;
    }
}

TEST_F(Window, NewHasTheFocusAndTabReachesHint)
{
    ASSERT_TRUE(show_window(form));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    EXPECT_EQ(QApplication::focusWidget(), form.cmdNew);
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.cmdHint);
}

TEST_F(Window, NewIsPressedFromTheKeyboard)
{
    ASSERT_TRUE(show_window(form));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QTest::keyClick(form.windowHandle(), Qt::Key_Space);

    EXPECT_EQ(random.reseeds, 2);
}

TEST_F(Window, ButtonsReachTheirHandlers)
{
    ASSERT_TRUE(show_window(form));

    click_at(form, form.cmdNew->geometry().center());
    EXPECT_EQ(random.reseeds, 2);

    // On zeros the lowest cards of columns 0 and 1 are two 2s, which the hint takes off.
    click_at(form, form.cmdHint->geometry().center());
    EXPECT_EQ(form.cards_left, 50);
    EXPECT_TRUE(form.Image1[50]->isHidden());
    EXPECT_TRUE(form.Image1[51]->isHidden());
}

TEST_F(Window, TableIsGreenWhereNoControlIs)
{
    ASSERT_TRUE(show_window(form));

    // Margins, the gaps between boxes, the empty sixth row and the space beside the buttons.
    for (const QPoint position : {QPoint(5, 5), QPoint(420, 200), QPoint(5, 440), QPoint(60, 40),
                                  QPoint(30, 84), QPoint(200, 370), QPoint(300, 420)})
        EXPECT_EQ(pixel_at(position), table_green) << position.x() << ", " << position.y();
    for (const ImageBox* box : form.Image1)
        EXPECT_NE(pixel_at(box->geometry().center()), table_green) << "a box shows no face";
}

TEST_F(Window, HiddenBoxShowsTheTable)
{
    ASSERT_TRUE(show_window(form));

    form.Image1[45]->hide();

    EXPECT_EQ(pixel_at(form.Image1[45]->geometry().center()), table_green);
}

TEST_F(Window, FrameOutlinesTheCardInRed)
{
    ASSERT_TRUE(show_window(form));
    const QRect box = form.Image1[45]->geometry();
    const QColor card_centre = pixel_at(box.center());

    form.Shape1[0]->setLeft(form.Image1[45]->left());
    form.Shape1[0]->setTop(form.Image1[45]->top());
    form.Shape1[0]->show();

    EXPECT_EQ(form.Shape1[0]->geometry(), box);
    // The line is 4 pixels wide, inside the box's edge.
    EXPECT_EQ(pixel_at(QPoint(box.left() + 3, box.center().y())), QColor(255, 0, 0));
    EXPECT_EQ(pixel_at(QPoint(box.center().x(), box.bottom() - 3)), QColor(255, 0, 0));
    EXPECT_EQ(pixel_at(box.center()), card_centre) << "the frame must not fill the card";
}

TEST_F(Window, ClickInsideTheFrameReachesTheBoxUnderIt)
{
    ASSERT_TRUE(show_window(form));
    form.Shape1[0]->setLeft(form.Image1[45]->left());
    form.Shape1[0]->setTop(form.Image1[45]->top());
    form.Shape1[0]->show();

    click_place(form, 45);

    ASSERT_EQ(form.picked_count, 1);
    EXPECT_EQ(form.picked[0], 45);
}

TEST_F(Window, ClickWhereABoxIsHiddenReachesNoHandler)
{
    ASSERT_TRUE(show_window(form));
    form.Image1[45]->hide();

    click_place(form, 45);

    EXPECT_EQ(form.picked_count, 0);
    EXPECT_TRUE(form.Shape1[0]->isHidden());
}

} // namespace
