#include "CanvasFixture.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/FontLibrary.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Toggle.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

/// A hidden window with an OpenGL ES 3.0 context, as the game's window will give. It lives until the process
/// ends: unloading the GL driver would turn its own allocations into reported leaks.
class OffscreenContext {
public:
    static OffscreenContext& Shared(vec2 size) {
        static auto* context = new OffscreenContext(size);
        return *context;
    }

    explicit OffscreenContext(vec2 size) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        _window = SDL_CreateWindow("gallery", 0, 0, static_cast<int>(size.x), static_cast<int>(size.y),
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (_window) _context = SDL_GL_CreateContext(_window);
    }
    bool ready() const { return _context != nullptr; }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

/// Reads the frame and writes it as a PNG; returns the pixels, rows from the bottom.
std::vector<std::uint8_t> Capture(vec2 size, const std::filesystem::path& file) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * w * 4], w * 4, &flipped[static_cast<size_t>(y) * w * 4]);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    std::filesystem::create_directories(file.parent_path());
    IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    return pixels;
}

/// The pixels of the frame within a label's rectangle whose red is over half: its white ink on black.
int InkIn(const Label& label, vec2 screen, const std::filesystem::path& file) {
    const auto pixels = Capture(screen, file);
    const Rect rect = RectOf(label.gameObject())->screenRect();
    int ink = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
            if (pixels[(static_cast<size_t>(y) * static_cast<size_t>(screen.x) + static_cast<size_t>(x)) * 4] > 128) ++ink;
    return ink;
}

Color Hex(const char* hex) { return Color::FromHex(hex); }

/// Clears the window to black and draws one frame of the world.
void DrawOnBlack(World& world) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    world.frame(0.01, true);
}

/// A second world with a canvas of its own on the same window, as when the game starts again in the same process.
/// It is the current world while it lives.
struct CanvasMadeAgain {
    CanvasMadeAgain(vec2 screen, World& before) : canvas(world.addSystem<CanvasSystem>(world)), _before(before) {
        World::setCurrent(&world);
        canvas.setScreenSize(screen);
        root = &world.createObject("Canvas");
        root->addComponent<Canvas>();
    }
    ~CanvasMadeAgain() { World::setCurrent(&_before); }

    World world;
    CanvasSystem& canvas;
    GameObject* root = nullptr;

private:
    World& _before;
};

class WidgetGallery : public CanvasTest {
protected:
    RectTransform& place(GameObject& o, vec2 anchor, vec2 at, vec2 size) {
        RectTransform& r = *RectOf(o);
        r.setAnchors(anchor, anchor);
        r.setSizeDelta(size);
        r.setAnchoredPosition(at);
        return r;
    }
    Image& panel(GameObject& parent, std::string name, vec2 at, vec2 size, Color color, float cut = 12) {
        GameObject& o = element(parent, std::move(name), at, size);
        Image& image = o.addComponent<Image>();
        image.setColor(color);
        image.setPanelStyle({cut, 1.5f, 0.14f, 0});
        image.setShadow(14, {0, -5}, {0, 0, 0, 0.45f});
        return image;
    }
    Label& text(GameObject& parent, std::string content, float size, bool bold, Color color,
                int align = TextAlign::MiddleCenter) {
        GameObject& o = parent.createChild("Label");
        RectTransform& r = o.addComponent<RectTransform>();
        r.stretch();
        r.setSizeDelta({-24, -8});
        Label& label = o.addComponent<Label>();
        label.setText(std::move(content));
        label.setFontSize(size);
        label.setBold(bold);
        label.setCapitals(bold);
        label.setColor(color);
        label.setAlignment(align);
        label.setShrinkToFit(true, 12);
        return label;
    }
    Button& kitButton(GameObject& parent, std::string name, vec2 at, vec2 size, Color back, Color ink, std::string caption) {
        Image& image = panel(parent, name, at, size, back, 10);
        text(image.gameObject(), caption, 28, true, ink);
        return image.gameObject().addComponent<Button>();
    }
};

TEST_F(WidgetGallery, EveryWidgetDrawsInBatchesOfItsKind) {
    const vec2 screen{1280, 720};
    const vec2 large{1920, 1080};
    OffscreenContext& gl = OffscreenContext::Shared(large);
    if (!gl.ready()) GTEST_SKIP() << "no OpenGL ES 3 context: " << SDL_GetError();

    const std::filesystem::path folder = std::filesystem::path(TREADLINE_BINARY_DIR) / "gallery";
    std::filesystem::create_directories(folder);
    // An icon in the kit's manner, as the art's SVG files are made.
    std::ofstream(folder / "Coin.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
<circle cx="24" cy="24" r="21" fill="#FFB62E"/><circle cx="24" cy="24" r="14" fill="none" stroke="#121821" stroke-width="4"/>
<rect x="21" y="14" width="6" height="20" fill="#121821"/></svg>)";
    std::ofstream(folder / "Disc.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="72" height="72" viewBox="0 0 72 72">
<circle cx="36" cy="36" r="34" fill="#FFFFFF"/></svg>)";
    canvasSystem.addAssetFolder(folder);

    Image& ground = root->addComponent<Image>();
    ground.setColor(Hex("#121821"));

    // A panel with a heading, a caption and the three kinds of button.
    Image& card = panel(*root, "Panel", {-330, 40}, {560, 560}, Hex("#1E2835"), 16);
    GameObject& p = card.gameObject();
    GameObject& heading = element(p, "Heading", {0, 0}, {520, 56});
    place(heading, {0.5f, 1}, {0, -44}, {520, 56});
    text(heading, "Hangar upgrades", 40, true, Hex("#F2F5F8"));
    GameObject& caption = element(p, "Caption", {0, 0}, {520, 64});
    place(caption, {0.5f, 1}, {0, -108}, {520, 64});
    text(caption, "Capture all three points to win. Захватите точки. ยึดจุดทั้งสามเพื่อชนะ", 18, false, Hex("#93A3B6"));
    kitButton(p, "ToBattle", {0, 96}, {480, 72}, Hex("#FFB62E"), Hex("#121821"), "To battle");
    Button& pressed = kitButton(p, "Shop", {-124, 8}, {236, 64}, Hex("#2F3E51"), Hex("#F2F5F8"), "Shop");
    Button& disabled = kitButton(p, "Locked", {124, 8}, {236, 64}, Hex("#2F3E51"), Hex("#F2F5F8"), "Locked");
    disabled.setInteractable(false);

    // Tabs: toggles in a group, laid out in a row.
    GameObject& tabs = element(p, "Tabs", {0, -72}, {480, 56});
    HorizontalLayoutGroup& row = tabs.addComponent<HorizontalLayoutGroup>();
    row.setSpacing(8);
    row.setControl(true, true, true, true);
    ToggleGroup& tabGroup = tabs.addComponent<ToggleGroup>();
    for (const char* name : {"Tanks", "Chests", "Ranks"}) {
        Image& tab = panel(tabs, name, {0, 0}, {160, 56}, Hex("#2F3E51"), 8);
        GameObject& mark = tab.gameObject().createChild("Selected");
        mark.addComponent<RectTransform>().stretch();
        Image& markImage = mark.addComponent<Image>();
        markImage.setColor(Hex("#3FA9FF"));
        markImage.setPanelStyle({8, 1.5f, 0.14f, 0});
        markImage.setRaycastTarget(false);
        text(tab.gameObject(), name, 22, true, Hex("#F2F5F8"));
        Toggle& toggle = tab.gameObject().addComponent<Toggle>();
        toggle.setMark(&mark);
        toggle.setGroup(&tabGroup);
        toggle.setIsOnSilently(std::string(name) == "Tanks");
    }

    // Bars: a horizontal fill and a radial one, with a counter and a price.
    // The bar's frame is a sliced picture: its 8-pixel rim keeps its size however long the bar.
    std::vector<std::uint8_t> frame(24 * 24 * 4);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const int rim = std::min(std::min(x, 23 - x), std::min(y, 23 - y));
            const Color c = rim < 2 ? Hex("#5A6B80") : Hex("#2F3E51");
            std::uint8_t* px = &frame[static_cast<size_t>(y * 24 + x) * 4];
            px[0] = static_cast<std::uint8_t>(c.r * 255);
            px[1] = static_cast<std::uint8_t>(c.g * 255);
            px[2] = static_cast<std::uint8_t>(c.b * 255);
            px[3] = 255;
        }
    // Written as a PNG and read back by resource path, as the art's pictures are.
    SDL_Surface* frameSurface = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), 24, 24, 32, 24 * 4, SDL_PIXELFORMAT_ABGR8888);
    IMG_SavePNG(frameSurface, (folder / "Frame.png").c_str());
    SDL_FreeSurface(frameSurface);
    ASSERT_TRUE(canvasSystem.sprites().find("Frame").has_value());
    GameObject& barObject = element(p, "Bar", {-60, -150}, {360, 28});
    Image& barBack = barObject.addComponent<Image>();
    barBack.setSprite("Frame");
    barBack.setType(ImageType::Sliced);
    barBack.setBorder(vec4(8));
    GameObject& fillObject = barBack.gameObject().createChild("Fill");
    fillObject.addComponent<RectTransform>().stretch();
    RectOf(fillObject)->setSizeDelta({-8, -8});
    Image& fill = fillObject.addComponent<Image>();
    fill.setColor(Hex("#5BCB6B"));
    fill.setPanelStyle({6, 0, 0.3f, 0});
    fill.setType(ImageType::Filled);
    fill.setFillAmount(0.62f);
    GameObject& timerBack = element(p, "TimerBack", {200, -150}, {72, 72});
    Image& timerDisc = timerBack.addComponent<Image>();
    timerDisc.setSprite("Disc");
    timerDisc.setColor(Hex("#2F3E51"));
    Image& ring = element(timerBack, "Timer", {0, 0}, {72, 72}).addComponent<Image>();
    ring.setSprite("Disc");
    ring.setColor(Hex("#B96BFF"));
    ring.setType(ImageType::Filled);
    ring.setFillMethod(FillMethod::Radial360);
    ring.setFillOrigin(2);
    ring.setFillAmount(0.7f);
    GameObject& price = element(p, "Price", {-140, -222}, {200, 56});
    GameObject& coin = element(price, "Coin", {-70, 0}, {40, 40});
    coin.addComponent<Image>().setSprite("Coin");
    GameObject& amount = element(price, "Amount", {30, 0}, {140, 56});
    text(amount, "1 250", 28, true, Hex("#FFB62E"), TextAlign::Middle | TextAlign::Left);
    GameObject& greyCoin = element(p, "GreyCoin", {40, -222}, {40, 40});
    Image& grey = greyCoin.addComponent<Image>();
    grey.setSprite("Coin");
    grey.setGreyscale(true);
    GameObject& counter = element(p, "Counter", {170, -222}, {160, 56});
    text(counter, "<size=28>12</size><color=#93A3B6> / 20</color>", 22, false, Hex("#F2F5F8"));

    // The right column: slider, toggle, drop-down, text field and a scrolled list of cards.
    Image& side = panel(*root, "Settings", {300, 40}, {600, 560}, Hex("#1E2835"), 16);
    GameObject& s = side.gameObject();
    GameObject& sliderObject = element(s, "Volume", {0, 220}, {520, 56});
    Image& track = element(sliderObject, "Track", {0, 0}, {520, 12}).addComponent<Image>();
    track.setColor(Hex("#2F3E51"));
    track.setPanelStyle({4, 0, 0, 0});
    RectTransform& fillRect = element(track.gameObject(), "Fill", {0, 0}, {0, 0}).addComponent<Image>().rectTransform();
    fillRect.gameObject().getComponent<Image>()->setColor(Hex("#3FA9FF"));
    fillRect.gameObject().getComponent<Image>()->setPanelStyle({4, 0, 0, 0});
    fillRect.setSizeDelta({0, 0});
    GameObject& handleArea = element(track.gameObject(), "HandleArea", {0, 0}, {0, 0});
    RectTransform& handleRect = *RectOf(handleArea);
    handleRect.setSizeDelta({0, 0});
    Image& knob = element(handleArea, "Knob", {0, 0}, {36, 36}).addComponent<Image>();
    knob.setColor(Hex("#F2F5F8"));
    knob.setPanelStyle({8, 1.5f, 0.2f, 0});
    knob.setShadow(6, {0, -2}, {0, 0, 0, 0.5f});
    sliderObject.addComponent<Image>().setColor({0, 0, 0, 0});
    Slider& slider = sliderObject.addComponent<Slider>();
    slider.setParts(&fillRect, &handleRect);
    slider.setValue(0.7f);

    Image& toggleBox = panel(s, "Sound", {-220, 140}, {56, 56}, Hex("#2F3E51"), 8);
    GameObject& check = element(toggleBox.gameObject(), "Check", {0, 0}, {32, 32});
    Image& checkImage = check.addComponent<Image>();
    checkImage.setColor(Hex("#5BCB6B"));
    checkImage.setPanelStyle({6, 0, 0.2f, 0});
    Toggle& toggle = toggleBox.gameObject().addComponent<Toggle>();
    toggle.setMark(&check);
    toggle.setIsOn(true);
    GameObject& toggleLabel = element(s, "SoundLabel", {20, 140}, {400, 56});
    text(toggleLabel, "Sound effects", 22, false, Hex("#F2F5F8"), TextAlign::Middle | TextAlign::Left);

    Image& dropBack = panel(s, "Language", {0, -20}, {520, 56}, Hex("#2F3E51"), 8);
    Label& dropCaption = text(dropBack.gameObject(), "", 22, false, Hex("#F2F5F8"), TextAlign::Middle | TextAlign::Left);
    Dropdown& dropdown = dropBack.gameObject().addComponent<Dropdown>();
    dropdown.setOptions({"English", "Русский", "ไทย"});
    dropdown.setCaption(&dropCaption);

    Image& fieldBack = panel(s, "Nickname", {0, 60}, {520, 56}, Hex("#121821"), 8);
    Label& fieldText = text(fieldBack.gameObject(), "", 22, false, Hex("#F2F5F8"), TextAlign::Middle | TextAlign::Left);
    fieldText.setCapitals(false);
    InputField& field = fieldBack.gameObject().addComponent<InputField>();
    field.setParts(&fieldText, nullptr);

    Image& listBack = panel(s, "Cards", {0, -170}, {520, 200}, Hex("#121821"), 8);
    listBack.gameObject().addComponent<RectMask>();
    ScrollView& scroll = listBack.gameObject().addComponent<ScrollView>();
    scroll.setDirections(true, false);
    GameObject& content = element(listBack.gameObject(), "Content", {0, 0}, {0, 200});
    RectTransform& contentRect = *RectOf(content);
    contentRect.setAnchors({0, 0}, {0, 1});
    contentRect.setPivot({0, 0.5f});
    contentRect.setSizeDelta({0, 0});
    GridLayoutGroup& grid = content.addComponent<GridLayoutGroup>();
    grid.setCellSize({140, 176});
    grid.setColumns(6);
    grid.setCellSpacing({8, 0});
    grid.setPadding({8, 8, 12, 12});
    scroll.setContent(&contentRect);
    const char* rarities[] = {"#AEB9C6", "#5BCB6B", "#4C8DFF", "#B96BFF", "#AEB9C6", "#5BCB6B"};
    for (int i = 0; i < 6; ++i) {
        Image& c = panel(content, "Card" + std::to_string(i), {0, 0}, {140, 176}, Hex("#2F3E51"), 10);
        c.setShadow(0, {0, 0}, {});
        GameObject& stripe = element(c.gameObject(), "Rarity", {0, 0}, {0, 8});
        RectTransform& stripeRect = *RectOf(stripe);
        stripeRect.setAnchors({0, 0}, {1, 0});
        stripeRect.setPivot({0.5f, 0});
        stripeRect.setSizeDelta({-16, 8});
        stripeRect.setAnchoredPosition({0, 10});
        Image& stripeImage = stripe.addComponent<Image>();
        stripeImage.setColor(Hex(rarities[i]));
        stripeImage.setPanelStyle({3, 0, 0, 0});
        text(c.gameObject(), i % 2 ? "Bulwark" : "Тигр", 22, true, Hex("#F2F5F8"));
    }
    contentRect.setSizeDelta({6 * 140 + 5 * 8 + 16, 0});

    // Interactions: press one button, open the drop-down, type a name.
    canvasSystem.layout();
    canvasSystem.events().fingerDown(5, RectOf(pressed.gameObject())->screenRect().center());
    tap(RectOf(fieldBack.gameObject())->screenRect().center());
    canvasSystem.events().textInput("Tanker_42");
    dropdown.open();
    EXPECT_TRUE(field.focused());
    EXPECT_EQ(field.text(), "Tanker_42");

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    world.frame(0.01, true);
    // Each kind of shape has a program of its own, and shapes of a kind that nothing drawn between them covers
    // share a draw: no two draws in a row are of the same kind and blending.
    const auto batchedByKind = [&] {
        const int draws = canvasSystem.lastDrawCalls();
        const CanvasMesh& mesh = canvasSystem.buildMesh();
        EXPECT_EQ(draws, static_cast<int>(mesh.batches.size()));
        for (std::size_t b = 1; b < mesh.batches.size(); ++b)
            EXPECT_FALSE(mesh.batches[b].kind == mesh.batches[b - 1].kind &&
                         mesh.batches[b].blended == mesh.batches[b - 1].blended)
                << "draws " << b - 1 << " and " << b;
    };
    batchedByKind();
    const auto pixels = Capture(screen, folder / "widgets.png");
    auto at = [&](vec2 point) {
        const size_t i = (static_cast<size_t>(point.y) * static_cast<size_t>(screen.x) + static_cast<size_t>(point.x)) * 4;
        return Color(pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f);
    };
    // The main action's panel is amber; a disabled button is dimmer than the pressed one's neighbour.
    const vec2 action = RectOf(*p.find("ToBattle"))->screenRect().center() + vec2(-200, 0);
    const Color amber = at(action);
    EXPECT_GT(amber.r, 0.8f);
    EXPECT_GT(amber.g, 0.5f);
    EXPECT_LT(amber.b, 0.35f);
    EXPECT_LT(at(RectOf(disabled.gameObject())->screenRect().center() + vec2(-100, 0)).b,
              at(RectOf(*side.gameObject().find("Language"))->screenRect().center() + vec2(-240, 0)).b + 0.01f);

    // Closed, at a larger window: the same layout, drawn sharp at one and a half times the pixels.
    dropdown.close();
    canvasSystem.events().fingerUp(5, {0, 0});
    scroll.setNormalizedPosition({0.5f, 0});
    canvasSystem.setScreenSize(large);
    glClear(GL_COLOR_BUFFER_BIT);
    world.frame(0.01, true);
    batchedByKind();
    Capture(large, folder / "widgets-1080.png");
}

// The glyph atlas is the process's, the renderer the window's: a canvas made again, as when the game starts again
// in the same process, still draws the glyphs that an earlier canvas had already uploaded.
TEST_F(WidgetGallery, LabelsDrawOnACanvasMadeAgain) {
    const vec2 screen{1280, 720};
    OffscreenContext& gl = OffscreenContext::Shared({1920, 1080});
    if (!gl.ready()) GTEST_SKIP() << "no OpenGL ES 3 context: " << SDL_GetError();
    const std::filesystem::path folder = std::filesystem::path(TREADLINE_BINARY_DIR) / "gallery";
    const auto inkIn = [&](const Label& label, const std::filesystem::path& file) { return InkIn(label, screen, file); };
    const auto draw = [&](World& w, GameObject& canvas, const std::filesystem::path& file) {
        GameObject& holder = element(canvas, "Holder", {0, 0}, {600, 120});
        Label& label = text(holder, "Play again", 64, true, Hex("#FFFFFF"));
        DrawOnBlack(w);
        return inkIn(label, file);
    };
    const int first = draw(world, *root, folder / "label-first.png");
    EXPECT_GT(first, 500);

    CanvasMadeAgain again(screen, world);
    const int second = draw(again.world, *again.root, folder / "label-again.png");
    EXPECT_EQ(second, first) << "the same label draws the same ink on the new canvas";
}

// The glyph texture holds only the glyph atlas's rows in use and grows with them: a label whose glyphs land far
// below the rows of the first frames still draws them, and so does one drawn before.
TEST_F(WidgetGallery, LabelsDrawWhenTheirGlyphsLieFarDownTheAtlas) {
    const vec2 screen{1280, 720};
    OffscreenContext& gl = OffscreenContext::Shared({1920, 1080});
    if (!gl.ready()) GTEST_SKIP() << "no OpenGL ES 3 context: " << SDL_GetError();
    const std::filesystem::path folder = std::filesystem::path(TREADLINE_BINARY_DIR) / "gallery";
    const auto inkIn = [&](const Label& label, const std::filesystem::path& file) { return InkIn(label, screen, file); };
    Label& early = text(element(*root, "Early", {0, 200}, {600, 120}), "Play again", 64, true, Hex("#FFFFFF"));
    DrawOnBlack(world);
    const int earlyInk = inkIn(early, folder / "glyphs-top.png");
    EXPECT_GT(earlyInk, 500);

    // Large glyphs of sizes no label uses push the shelves far down, short of filling the atlas.
    FontLibrary& fonts = FontLibrary::shared();
    const int rowsAtFirst = fonts.atlasUsedRows();
    const std::uint32_t w = fonts.shape(FontFaceId::Regular, u"W", 0, 1).at(0).index;
    for (int size = 300; fonts.atlasUsedRows() < rowsAtFirst + 1000; size += 7) fonts.glyph(FontFaceId::Regular, w, size);
    ASSERT_LT(fonts.atlasUsedRows(), FontLibrary::kAtlasSize - 200);

    Label& late = text(element(*root, "Late", {0, -100}, {600, 120}), "Victory", 56, false, Hex("#FFFFFF"));
    DrawOnBlack(world);
    const int lateInk = inkIn(late, folder / "glyphs-far-down.png");
    EXPECT_EQ(inkIn(early, folder / "glyphs-far-down.png"), earlyInk) << "the early label draws as before";

    // A canvas made now sends the whole atlas at once: the late label must draw there as it drew here.
    CanvasMadeAgain again(screen, world);
    Label& same = text(element(*again.root, "Late", {0, -100}, {600, 120}), "Victory", 56, false, Hex("#FFFFFF"));
    DrawOnBlack(again.world);
    const int freshInk = inkIn(same, folder / "glyphs-fresh-canvas.png");
    EXPECT_GT(freshInk, 400);
    EXPECT_EQ(lateInk, freshInk) << "the late label draws the same ink as on a canvas that took the atlas whole";
}

}  // namespace
}  // namespace engine
