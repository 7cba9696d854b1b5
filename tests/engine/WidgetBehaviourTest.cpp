/*
 * Works the canvas widgets as a player would, with taps, drags and typed text sent to the
 * fixture's canvas, and then checks their values, callbacks and positions. Elements are placed by
 * offsets from the middle of the screen at 640, 360, while fingers use screen points with y
 * growing upwards, so an element at {200, 200} is tapped at 840, 560. Steps within a test build on
 * each other and cannot be reordered freely. The last test loads an animation player from field
 * values and follows its clip over time.
 */
#include "CanvasFixture.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RecyclingList.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Toggle.h"

#include <stdexcept>

namespace engine {
namespace {

/// Rows made on demand, counting how many were ever made.
class Rows final : public RecyclingListSource {
public:
    int made = 0;
    int cellCount() override { return 1000; }
    // Even rows are 80 and odd ones 60, so each pair takes 140. The tests below rest on this: the
    // thousand rows are 70000 long and row 500 starts at 250 * 140 = 35000.
    float cellSize(int index) override { return index % 2 ? 60.0f : 80.0f; }
    RectTransform& cell(int index, RectTransform* reused, RecyclingList& list) override {
        RectTransform* r = reused;
        // Only a call without a row to reuse makes a new one, which is why made tells how well the
        // list recycles.
        if (!r) {
            ++made;
            GameObject& o = list.content()->gameObject().createChild("Row");
            r = &o.addComponent<RectTransform>();
            o.addComponent<Label>();
        }
        // The text is set on reused rows too, since they still show the index they had before.
        r->gameObject().getComponent<Label>()->setText("Row " + std::to_string(index));
        return *r;
    }
};

TEST_F(CanvasTest, ARecyclingListKeepsOnlyTheVisibleRows) {
    GameObject& view = element(*root, "Leaderboard", {0, 0}, {400, 300});
    view.addComponent<Image>();
    ScrollView& scroll = view.addComponent<ScrollView>();
    GameObject& content = element(view, "Content", {0, 0}, {0, 0});
    scroll.setContent(RectOf(content));
    RecyclingList& list = view.addComponent<RecyclingList>();
    Rows rows;
    list.setSource(&rows);
    canvasSystem.layout();

    EXPECT_NEAR(RectOf(content)->size().y, 500 * 80 + 500 * 60, 0.01f) << "the content is as long as every row";
    EXPECT_EQ(list.visibleCells().size(), 5u) << "80 + 60 + 80 + 60 + 80 reach past 300";
    EXPECT_EQ(list.visibleCells().begin()->second->gameObject().getComponent<Label>()->text(), "Row 0");

    // Far down the list, the rows that left are reused for those that came.
    RectOf(content)->setAnchoredPosition({0, 140 * 250 + 10});
    // Row 500 starts at 35000 and the content was moved by 35010, so that row is cut by 10 at the
    // top edge and is the first one still visible. The list catches up during the frame.
    world.frame(0.01, false);
    ASSERT_FALSE(list.visibleCells().empty());
    EXPECT_EQ(list.visibleCells().begin()->first, 500);
    // Five rows were made at first. A jump over hundreds of rows may add two at most, where a list
    // without reuse would make a fresh set.
    EXPECT_LE(rows.made, 7);
    const RectTransform* first = list.visibleCells().begin()->second;
    EXPECT_NEAR(first->anchoredPosition().y, -list.offsetOf(500), 0.01f);
}

TEST_F(CanvasTest, ARecyclingListsPaddingFramesItsCells) {
    GameObject& view = element(*root, "Rows", {0, 0}, {400, 300});
    view.addComponent<Image>();
    ScrollView& scroll = view.addComponent<ScrollView>();
    GameObject& content = element(view, "Content", {0, 0}, {0, 0});
    scroll.setContent(RectOf(content));
    RecyclingList& list = view.addComponent<RecyclingList>();
    list.setPadding({10, 20, 30, 40});  // left, right, top, bottom
    Rows rows;
    list.setSource(&rows);
    canvasSystem.layout();
    EXPECT_NEAR(list.offsetOf(0), 30, 0.01f) << "the first row starts below the top padding";
    EXPECT_NEAR(RectOf(content)->size().y, 30 + 500 * 80 + 500 * 60 + 40, 0.01f);
    const RectTransform& first = *list.visibleCells().begin()->second;
    EXPECT_NEAR(first.size().x, 400 - 10 - 20, 0.01f) << "the side paddings narrow every row";
    // Uneven side paddings shift the row's centre: 10 on the left and 20 on the right move it by
    // -5.
    EXPECT_NEAR(first.anchoredPosition().x, (10 - 20) / 2.0f, 0.01f);
}

TEST_F(CanvasTest, TogglesSlidersAndTextFieldsAnswerTaps) {
    // Tabs: one on at a time.
    ToggleGroup& tabs = root->addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        GameObject& tab = element(*root, "Tab" + std::to_string(i), {-200.0f + 200 * i, 200}, {180, 56});
        tab.addComponent<Image>();
        Toggle& t = tab.addComponent<Toggle>();
        t.setGroup(&tabs);
        toggles.push_back(&t);
    }
    toggles[0]->setIsOn(true);
    // This is the third tab, at offset 200, 200 from the middle.
    tap({640 + 200, 560});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The tab is already on, so without the group's rule a second tap would switch it off.
    tap({640 + 200, 560});
    EXPECT_TRUE(toggles[2]->isOn()) << "the group keeps one on";

    GameObject& bar = element(*root, "Volume", {0, 0}, {400, 56});
    bar.addComponent<Image>();
    Slider& slider = bar.addComponent<Slider>();
    slider.setRange(0, 10, true);
    // The start value lies outside the slider's range, so it cannot be mistaken for one that was
    // reported.
    float heard = -1;
    slider.onValueChanged.add([&](float v) { heard = v; });
    auto& events = canvasSystem.events();
    // The bar runs from 440 to 840. A finger 120 along its 400 units is at 0.3 of the way, which
    // is 3 on a range of 0 to 10.
    events.fingerDown(0, {640 - 200 + 120, 360});
    EXPECT_EQ(slider.value(), 3) << "whole numbers";
    // At 940 the finger is 100 past the bar's right end, and the slider must still follow it
    // because the press began on the bar.
    events.fingerMove(0, {640 + 300, 360});
    events.fingerUp(0, {640 + 300, 360});
    EXPECT_EQ(heard, 10) << "dragged beyond the end, it stops at the maximum";

    GameObject& name = element(*root, "Nickname", {0, -200}, {400, 56});
    name.addComponent<Image>();
    GameObject& text = element(name, "Text", {0, 0}, {380, 56});
    Label& label = text.addComponent<Label>();
    InputField& field = name.addComponent<InputField>();
    field.setParts(&label, nullptr);
    field.setCharacterLimit(8);
    events.textInput("ignored");
    EXPECT_EQ(field.text(), "") << "typing needs the focus";
    tap({640, 160});
    // Ten characters are typed into a field that takes eight, which leaves the seven letters and
    // the <. Backspace then removes the <. Each Cyrillic letter is two bytes in UTF-8, so a limit
    // counted in bytes would have stopped after four letters.
    events.textInput("Танкист<b>");
    events.editKey(EditKey::Backspace);
    EXPECT_EQ(field.text(), "Танкист") << "the limit counts characters, and backspace takes a whole one";
    EXPECT_EQ(label.shownText(), "Танкист");
    std::string ended;
    field.onEndEdit.add([&](const std::string& t) { ended = t; });
    // The point comes to 640, 560, the middle tab, so the edit ends even though the tap lands on
    // another widget.
    tap({640, 560 - 400 + 400});
    EXPECT_EQ(ended, "Танкист") << "a tap elsewhere ends the edit";
    EXPECT_FALSE(field.focused());
}

TEST_F(CanvasTest, AReleasedScrollGlidesOnAndPulledPastTheEndSpringsBack) {
    GameObject& view = element(*root, "Shop", {0, 0}, {400, 300});
    view.addComponent<Image>();
    ScrollView& scroll = view.addComponent<ScrollView>();
    GameObject& content = element(view, "Content", {0, 0}, {400, 0});
    RectTransform& c = *RectOf(content);
    // Anchored along the view's top edge with the pivot at its own top, the content rests at y 0,
    // and its position grows as it is scrolled up. The drag checks below read the sign that way.
    c.setAnchors({0, 1}, {1, 1});
    c.setPivot({0.5f, 1});
    c.setSizeDelta({0, 0});
    VerticalLayoutGroup& column = content.addComponent<VerticalLayoutGroup>();
    column.setSpacing(8);
    column.setPadding({0, 0, 16, 16});
    column.setFitContent(true);
    for (int i = 0; i < 20; ++i) element(content, "Offer" + std::to_string(i), {0, 0}, {400, 100});
    // An inactive child must take neither space nor a gap: 19 rows and 18 gaps remain, and with
    // the padding of 32 they add up to 2076.
    content.find("Offer3")->setActive(false);
    scroll.setContent(&c);
    canvasSystem.layout();
    EXPECT_NEAR(c.size().y, 19 * 100 + 18 * 8 + 32, 0.01f) << "the column grows to hold its active children";
    // The view's top edge is at 360 + 150 = 510. Offer4 is fourth in the column now that Offer3 is
    // off, so the padding and three rows of 100 + 8 lie above it and its top is at 170.
    EXPECT_NEAR(RectOf(*content.find("Offer4"))->screenRect().y + 100, 510 - 16 - 3 * 108, 0.01f) << "placed top down";

    // A quick flick up: the content goes on moving after the finger leaves, slower and slower.
    auto& events = canvasSystem.events();
    const vec2 start{640, 300};
    events.fingerDown(0, start);
    for (int i = 1; i <= 5; ++i) {
        // Moves alternate with frames so that the drag has a speed by the time it is released: 40
        // units in a sixtieth of a second.
        events.fingerMove(0, start + vec2(0, 40.0f * i));
        world.frame(1.0 / 60, false);
    }
    events.fingerUp(0, start + vec2(0, 200));
    const float released = c.anchoredPosition().y;
    world.frame(1.0 / 60, false);
    // This is how far the content moves in one frame right after release. The later measure covers
    // one frame of the same length, so the two distances compare speeds.
    const float first = c.anchoredPosition().y - released;
    for (int i = 0; i < 30; ++i) world.frame(1.0 / 60, false);
    const float before = c.anchoredPosition().y;
    world.frame(1.0 / 60, false);
    const float later = c.anchoredPosition().y - before;
    EXPECT_GT(first, 10) << "it glides";
    EXPECT_GT(later, 0);
    EXPECT_LT(later, first) << "and slows down";

    // Dragged down past the top, it follows less than the finger and springs back on release.
    scroll.stop();
    // The content has to start at rest at the top; what remained of the earlier glide would blur
    // the measure of resistance.
    c.setAnchoredPosition({0, 0});
    events.fingerDown(0, start);
    events.fingerMove(0, start - vec2(0, 20));
    events.fingerMove(0, start - vec2(0, 220));
    EXPECT_LT(c.anchoredPosition().y, 0);
    // Following the finger one for one over the second move alone would give -200, so anything
    // nearer to 0 shows that the pull is damped.
    EXPECT_GT(c.anchoredPosition().y, -200) << "resisting";
    events.fingerUp(0, start - vec2(0, 220));
    for (int i = 0; i < 60; ++i) world.frame(1.0 / 60, false);
    EXPECT_NEAR(c.anchoredPosition().y, 0, 0.5f);
}

TEST_F(CanvasTest, ADropdownListsItsOptionsBelowItAndTakesTheTappedOne) {
    GameObject& box = element(*root, "Language", {0, 200}, {300, 56});
    box.addComponent<Image>();
    Label& caption = element(box, "Caption", {0, 0}, {280, 56}).addComponent<Label>();
    Dropdown& dropdown = box.addComponent<Dropdown>();
    dropdown.setOptions({"English", "Русский", "ไทย"});
    dropdown.setCaption(&caption);
    int chosen = -1;
    dropdown.onValueChanged.add([&](int v) { chosen = v; });
    EXPECT_EQ(caption.text(), "English");

    tap({640, 560});
    // The box is 56 high around y 560, so its bottom edge is at 532 and the third row spans 420 to
    // 364. The next tap lands at 392, in the middle of it.
    ASSERT_TRUE(dropdown.isOpen());
    // The third option lies two and a half rows of 56 below the box's bottom edge.
    tap({640, 560 - 28 - 56 * 2.5f});
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(caption.text(), "ไทย");
    EXPECT_FALSE(dropdown.isOpen());

    // Reopens the list, so that the tap beside it has something to close.
    tap({640, 560});
    tap({100, 100});  // Beside the list: closes it, chooses nothing.
    EXPECT_FALSE(dropdown.isOpen());
    EXPECT_EQ(dropdown.value(), 2);
}

/// Loads fields as a template would, without links.
class PlainContext final : public FieldContext {
public:
    // The function is declared never to return, so it has to throw. The exception is also what the
    // unknown-field check at the end of the template test waits for.
    [[noreturn]] void fail(int line, const std::string& message) const override {
        throw std::runtime_error(std::to_string(line) + ": " + message);
    }
    // The setter passed in is never called, so a field that refers to another object stays unset.
    void resolveLater(const FieldValue&, std::function<bool(Object*)>, std::string) override {}
};

TEST_F(CanvasTest, TemplatesAuthorClipsWithTracksAndEvents) {
    // The clip is built from the inside out: two keys form a curve, the curve goes into a track,
    // the track and an event into a clip, and the clip into the player's fields.
    FieldValue key0 = FieldValue::Map(), key1 = FieldValue::Map();
    key0.set("time", FieldValue::Real(0));
    key0.set("value", FieldValue::Real(0));
    key1.set("time", FieldValue::Real(0.5));
    key1.set("value", FieldValue::Real(1));
    FieldValue curve = FieldValue::Map();
    curve.set("keys", FieldValue::List({key0, key1}));
    FieldValue track = FieldValue::Map();
    // The path leads from the player's object to the child named Title, whose Label carries the
    // animated colour.
    track.set("path", FieldValue::Text("Title"));
    track.set("component", FieldValue::Text("Label"));
    track.set("property", FieldValue::Text("color.a"));
    track.set("curve", curve);
    FieldValue event = FieldValue::Map();
    event.set("time", FieldValue::Real(0.5));
    event.set("function", FieldValue::Text("OnShown"));
    FieldValue clip = FieldValue::Map();
    clip.set("name", FieldValue::Text("Show"));
    clip.set("tracks", FieldValue::List({track}));
    clip.set("events", FieldValue::List({event}));
    FieldValue fields = FieldValue::Map();
    fields.set("clips", FieldValue::List({clip}));
    // This names which entry of clips is to play; the check after activation depends on it.
    fields.set("clip", FieldValue::Text("Show"));

    GameObject& dialog = element(*root, "Dialog", {0, 0}, {400, 300});
    Label& title = element(dialog, "Title", {0, 0}, {400, 56}).addComponent<Label>();
    // The dialog is switched off before the player is added, so the clips are already loaded when
    // it is switched on and playing starts.
    dialog.setActive(false);
    ClipPlayer& player = dialog.addComponent<ClipPlayer>();
    PlainContext context;
    LoadFields(player, fields, context, "ClipPlayer");
    ASSERT_NE(player.findClip("Show"), nullptr);
    EXPECT_FLOAT_EQ(player.findClip("Show")->duration(), 0.5f);

    dialog.setActive(true);
    EXPECT_FLOAT_EQ(title.color().a, 0) << "playing on activation poses the first frame at once";
    // A quarter second is halfway between the keys at 0 and 0.5, so the alpha should be halfway
    // between 0 and 1.
    world.frame(0.25, false);
    EXPECT_NEAR(title.color().a, 0.5f, 0.01f);

    FieldValue unknown = FieldValue::Map();
    unknown.set("clipz", FieldValue::Text("x"));
    EXPECT_THROW(LoadFields(player, unknown, context, "ClipPlayer"), std::runtime_error) << "an unknown field is an error";
}

}  // namespace
}  // namespace engine
