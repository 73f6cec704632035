/*
 * Turns a finished pack into PNGs that can be looked at: a labelled contact sheet, also cut into
 * pages, and a set of composed scenes. Both entry points load pictures through an ImageCache,
 * which owns the surfaces and lends them to the drawing code, so it has to outlive every Mockup
 * that refers to it. A scene is built by stacking Nodes on a Mockup with put(), and a layer covers
 * whatever was put before it, so the order of the calls is the depth order. Children of a popup,
 * card or scaled figure are placed through a matrix from childSpace() or holder(), passed to put()
 * as the parent. A picture that can't be read is reported on stderr and left out, while a failed
 * PNG write makes the entry point return 1.
 */
#include "review.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "canvas.h"
#include "game/app/Placements.h"
#include "manifest.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// Loads each PNG at most once and keeps its surface until the cache is destroyed. Callers borrow
// the pointers from get() and must not destroy them.
class ImageCache {
public:
    explicit ImageCache(std::string dir) : dir_(std::move(dir)) {}
    ~ImageCache() {
        // Entries for unreadable files are null here; cairo_surface_destroy does nothing with a
        // null pointer.
        for (auto& [name, s] : images_) cairo_surface_destroy(s);
    }
    // Returns null when the file can't be read, so callers have to test the result before asking
    // for a size or painting.
    cairo_surface_t* get(const std::string& file) {
        auto it = images_.find(file);
        if (it != images_.end()) return it->second;
        cairo_surface_t* s = cairo_image_surface_create_from_png((fs::path(dir_) / file).c_str());
        // Cairo reports a failed load through the status of a placeholder surface, not through a
        // null pointer. That placeholder is released and replaced by null so that callers have one
        // simple test.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot read %s\n", file.c_str());
            cairo_surface_destroy(s);
            s = nullptr;
        }
        // The null of a failed load is stored too, so a missing file used in many scenes is tried
        // and reported only once.
        images_[file] = s;
        return s;
    }

private:
    std::string dir_;
    std::map<std::string, cairo_surface_t*> images_;
};

// Fills the box with 10-unit squares in two pale greys, which makes transparent parts of a picture
// visible. The last column and row are trimmed to the box: a width of 25 gives squares 10, 10 and
// 5 wide.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    for (int j = 0; j * 10 < h; ++j)
        for (int i = 0; i * 10 < w; ++i) {
            cairo_rectangle(cr, x + i * 10, y + j * 10, std::min(10.0, w - i * 10),
                            std::min(10.0, h - j * 10));
            setColor(cr, (i + j) % 2 ? rgb(236, 236, 240) : rgb(250, 250, 252));
            cairo_fill(cr);
        }
}

// A node the way the game places it: position of its anchor, scale, mirroring; `parent` maps the
// parent's node space (origin lower-left) to the mock-up's scene space.
struct Node {
    // The scenes fill this struct by position, so the order of the fields matters. A mirrored node
    // has to spell out scale and anchor to reach flip, as in {"PanelNext.png", 50, 10, 1, 1, 0.5,
    // 0.5, true}.
    std::string file;
    // ax and ay are fractions of the picture's own size, counted from its lower-left corner: 0.5,
    // 0.5 is the centre, and ay = 0 rests the bottom edge on y.
    double x = 0, y = 0, sx = 1, sy = 1, ax = 0.5, ay = 0.5;
    bool flip = false;
    double opacity = 1;
};

// A node at a place the game reads from the same constant.
Node at(std::string file, petal::Vec2 place) { return {std::move(file), place.x, place.y}; }

// One scene on its own canvas. It holds the cache by reference and draws at once in put(), so
// write() saves whatever has been drawn up to that moment and drawing may go on afterwards.
class Mockup {
public:
    // A portrait layer squeezed 0.8 about its centre shows y from -128 to 1152.
    Mockup(ImageCache& cache, int w = 768, int h = 1280, double yBottom = -128)
        : cache_(cache), canvas_(w, h), yBottom_(yBottom) {
        // Where no layer covers the canvas this dark grey remains, so a gap between layers shows
        // in the PNG.
        cairo_t* cr = canvas_.cr();
        setColor(cr, rgb(40, 40, 48));
        cairo_paint(cr);
    }
    // Parent transform stack (each a cairo matrix from node space to scene space).
    void put(const Node& n, const cairo_matrix_t* parent = nullptr) {
        // The picture's size is needed to resolve the anchor, so a node whose file can't be read
        // is skipped whole.
        cairo_surface_t* s = cache_.get(n.file);
        if (!s) return;
        const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_t* cr = canvas_.cr();
        cairo_save(cr);
        cairo_matrix_t m = sceneToImage();
        // cairo_matrix_multiply applies its first matrix first: a point goes from the parent's
        // space to the scene and then to the image. Swapping the two would flip y before the
        // parent's offset and scale are applied.
        if (parent) cairo_matrix_multiply(&m, parent, &m);
        cairo_set_matrix(cr, &m);
        // Each later call acts earlier on the picture's pixels, so read from the bottom up: turn
        // the picture upright, move its anchor to the origin, scale, then move to (x, y). A 100x50
        // picture centred at (200, 300) covers scene y 275 to 325, which is image rows 827 to 877
        // on the default canvas.
        cairo_translate(cr, n.x, n.y);
        cairo_scale(cr, n.sx, n.sy);
        cairo_translate(cr, -n.ax * w, -n.ay * h);
        // Node space is y-up, the image rows run down.
        cairo_translate(cr, 0, h);
        // The -1 in y turns the rows upright again after the flip in sceneToImage(). Mirroring
        // also uses -1 in x, and the shift by -w brings the picture back into its own box, so a
        // flipped node covers the same area as an unflipped one.
        cairo_scale(cr, n.flip ? -1 : 1, -1);
        if (n.flip) cairo_translate(cr, -w, 0);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint_with_alpha(cr, n.opacity);
        cairo_restore(cr);
    }
    // Matrix of a child's node space when the parent node is `n`.
    cairo_matrix_t childSpace(const Node& n, const cairo_matrix_t* parent = nullptr) {
        cairo_surface_t* s = cache_.get(n.file);
        // With no picture the size counts as zero, so the children are still drawn, measured from
        // the parent's anchor point.
        const double w = s ? cairo_image_surface_get_width(s) : 0,
                     h = s ? cairo_image_surface_get_height(s) : 0;
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, -n.ax * w, -n.ay * h);
        cairo_matrix_t t;
        cairo_matrix_init_scale(&t, n.sx, n.sy);
        cairo_matrix_multiply(&m, &m, &t);
        cairo_matrix_init_translate(&t, n.x, n.y);
        cairo_matrix_multiply(&m, &m, &t);
        if (parent) cairo_matrix_multiply(&m, &m, parent);
        return m;
    }
    // A holder: content size of the canvas, lower-left at (x, y), scaled s about its centre.
    static cairo_matrix_t holder(double x, double y, double s, const cairo_matrix_t* parent = nullptr) {
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, -384, -512);
        cairo_matrix_t t;
        cairo_matrix_init_scale(&t, s, s);
        cairo_matrix_multiply(&m, &m, &t);
        cairo_matrix_init_translate(&t, x + 384, y + 512);
        cairo_matrix_multiply(&m, &m, &t);
        if (parent) cairo_matrix_multiply(&m, &m, parent);
        return m;
    }
    // Draws a dashed magenta outline of the 768x1024 canvas, at image rows 128 to 1152 of the
    // default size. What lies outside it is the extra strip shown on tall screens. Call it after
    // the layers, or they cover the line.
    void canvasEdges() {
        cairo_t* cr = canvas_.cr();
        cairo_save(cr);
        cairo_set_matrix(cr, &(const cairo_matrix_t&)sceneToImage());
        // Cairo's save and restore do not cover the current path, so the rectangle made under the
        // scene matrix is still there to be stroked after the restore.
        cairo_rectangle(cr, 0, 0, 768, 1024);
        cairo_restore(cr);
        const double dashes[] = {8, 6};
        cairo_set_dash(cr, dashes, 2, 0);
        strokeOnly(cr, rgb(255, 0, 255, 0.5), 2);
        // The dash pattern was set after the restore and would otherwise stay on the context for
        // later strokes.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    bool write(const std::string& path) { return canvas_.writePng(path); }

private:
    // Flips y so that the top of the shown range becomes row 0. With height 1280 and yBottom -128
    // the offset is 1152: scene y 1152 maps to row 0, and y -128 to row 1280.
    cairo_matrix_t sceneToImage() {
        cairo_matrix_t m;
        cairo_matrix_init(&m, 1, 0, 0, -1, 0, canvas_.height() + yBottom_);
        return m;
    }
    ImageCache& cache_;
    Canvas canvas_;
    double yBottom_;
};

// Stacks the full-length girl from back to front, with one shoe layer behind the body and the
// other in front of it. `dress` picks the numbered variant of the shoes, dress and DV_nackles
// pictures together. Passing a holder as the parent moves and scales the whole figure.
void girlFigure(Mockup& mk, const cairo_matrix_t* parent, int dress = 1) {
    const std::string d = std::to_string(dress);
    mk.put({"DV_Shoes_2_" + d + ".png", 374, 102}, parent);
    mk.put({"DV_body.png", 354, 427}, parent);
    mk.put({"DV_Shoes_1_" + d + ".png", 373, 84}, parent);
    mk.put({"DV_Dress_1_" + d + ".png", 341, 398}, parent);
    mk.put({"DV_hand.png", 353, 427}, parent);
    mk.put({"DV_nackles_1_" + d + ".png", 371, 686}, parent);
    // The head reuses the close-up's coordinates, shrunk to 0.23. Being built on the parent, it
    // follows the figure: under a 0.355 holder its layers end up at about 0.08 of their size.
    const cairo_matrix_t head = Mockup::holder(-13, 281, 0.23, parent);
    for (const Node& n : std::vector<Node>{{"Girl_WhitePart.png", 389, 578},
                                           {"Girl_EyeBall.png", 388, 578},
                                           {"Girl_Face.png", 388, 601},
                                           {"MV_UseItem_6_0.png", 389, 595},
                                           {"Girl_EyeBlink_04.png", 389, 592},
                                           {"MV_UseItem_5_1.png", 396, 452},
                                           {"MV_UseItem_7_1.png", 388, 602},
                                           {"Girl_Lips.png", 389, 401},
                                           {"MV_UseItem_9_1.png", 393, 463},
                                           {"MV_UseItem_1_0.png", 357, 473},
                                           {"MV_UseItem_2_4.png", 383, 827},
                                           {"MV_UseItem_3_5.png", 388, 476}})
        mk.put(n, &head);
}

void frameButtons(Mockup& mk, double inset = 60) {
    // With the default inset the centres are at y 1024 - 60 + 130 = 1094, above the canvas top but
    // inside the shown range, which ends at 1152.
    mk.put({"setting_Menu.png", inset, 1024 - inset + 130});
    mk.put({"setting_next.png", 768 - inset, 1024 - inset + 130});
}

void panel(Mockup& mk) {
    // Anchored at its bottom edge, two units below the lowest visible y, so no gap shows under it.
    mk.put({"BottomPanel.png", 384, -130, 1, 1, 0.5, 0});
    mk.put({"PanelNext.png", 50, 10, 1, 1, 0.5, 0.5, true});
    mk.put({"PanelNext.png", 718, 10});
}

}  // namespace

namespace {
// Draws the given images in rows of 12 and returns whether the PNG was written. The sheet and its
// pages both come from here.
bool renderSheet(const std::vector<Asset>& images, ImageCache& cache, const std::string& path) {
    const int cols = 12, cell = 170, label = 34;
    // Rounds up, so a part-filled last row still gets its space: 25 images give (25 + 11) / 12 = 3
    // rows.
    const int sheetRows = static_cast<int>((images.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, sheetRows * (cell + label));
    cairo_t* cr = sheet.cr();
    setColor(cr, pal::white);
    cairo_paint(cr);
    for (size_t i = 0; i < images.size(); ++i) {
        // Integer division and remainder pick the cell. Image 14 is in column 2 of row 1, so x =
        // 340 and y = 204, a row being 170 for the picture plus 34 for its label.
        const double x = (i % cols) * cell, y = (i / cols) * (cell + label);
        checkerboard(cr, x + 5, y + 5, cell - 10, cell - 10);
        if (cairo_surface_t* s = cache.get(images[i].file)) {
            const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            // Fits the picture into 156x156 without ever enlarging it. A 768x1280 one gets
            // min(0.203, 0.122), and is drawn about 94x156.
            const double k = std::min(1.0, std::min((cell - 14) / w, (cell - 14) / h));
            cairo_save(cr);
            cairo_translate(cr, x + (cell - w * k) / 2, y + (cell - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        // The label is written even if the picture couldn't be loaded, so a missing file shows as
        // an empty checkerboard with its name. The size comes from the manifest's asset, not from
        // the PNG.
        const std::string name = images[i].file;
        const std::string size = std::to_string(images[i].width) + "x" + std::to_string(images[i].height);
        drawText(cr, name, x + cell / 2.0, y + cell + 8, fitTextSize(cr, name, cell - 8, 12), pal::ink);
        drawText(cr, size, x + cell / 2.0, y + cell + 24, 10, pal::grey.darker());
    }
    return sheet.writePng(path);
}
}  // namespace

// Returns 0 on success and 1 if the manifest can't be loaded or a PNG can't be written. The first
// failed write ends the run, leaving the sheets written before it.
int writeContactSheet(const std::string& manifest, const std::string& packDir, const std::string& outPng) {
    std::vector<ManifestRow> rows;
    std::string error;
    if (!loadManifest(manifest, rows, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    std::vector<Asset> images;
    for (const auto& a : expandManifest(rows))
        if (a.kind == Kind::Image) images.push_back(a);
    fs::create_directories(fs::path(outPng).parent_path());
    // Shared by the full sheet and the pages, so the pages need no second read of the PNGs.
    ImageCache cache(packDir);
    if (!renderSheet(images, cache, outPng)) return 1;
    // The same in pages of 60 pictures, easier to look at one by one.
    const std::string stem = (fs::path(outPng).parent_path() / fs::path(outPng).stem()).string();
    // Sixty pictures fill five rows of 12. With 130 images and the output sheet.png, this writes
    // sheet_page1.png and sheet_page2.png with 60 each and sheet_page3.png with 10.
    for (size_t first = 0, page = 1; first < images.size(); first += 60, ++page) {
        const std::vector<Asset> part(images.begin() + first,
                                      images.begin() + std::min(images.size(), first + 60));
        if (!renderSheet(part, cache, stem + "_page" + std::to_string(page) + ".png")) return 1;
    }
    std::printf("[assetgen] contact sheet with %zu pictures: %s\n", images.size(), outPng.c_str());
    return 0;
}

// Each block builds its scenes on fresh Mockups that end with the block, while the cache lives on,
// so layers shared between scenes are read once.
int writeMockups(const std::string& packDir, const std::string& outDir) {
    fs::create_directories(outDir);
    ImageCache cache(packDir);
    auto out = [&](const char* name) { return (fs::path(outDir) / name).string(); };
    // Follows only the writes. A failed one does not stop the later scenes, because &= still calls
    // write() when ok is already false.
    bool ok = true;
    {  // Makeup close-up with every item shown.
        Mockup mk(cache);
        mk.put({"MV_Bg.png", 384, 512});
        for (const Node& n : std::vector<Node>{{"Girl_Body.png", 390, 248},
                                               {"Girl_WhitePart.png", 389, 578},
                                               {"Girl_EyeBall.png", 388, 578},
                                               {"Girl_Face.png", 388, 601},
                                               {"MV_UseItem_7_1.png", 388, 602},
                                               {"MV_UseItem_6_0.png", 389, 595},
                                               {"Girl_EyeBlink_04.png", 389, 592},
                                               {"MV_UseItem_5_1.png", 396, 452},
                                               {"MV_UseItem_8_1.png", 389, 401},
                                               {"MV_UseItem_9_1.png", 393, 463},
                                               {"MV_UseItem_1_0.png", 357, 473},
                                               {"MV_UseItem_2_4.png", 383, 827},
                                               {"MV_UseItem_3_5.png", 388, 476}})
            mk.put(n);
        panel(mk);
        // The -130 is the y of the panel's bottom edge in panel(), so the second number is the
        // height above that edge: 146 gives scene y 16.
        mk.put({"MV_PanelTool_1.png", 218, -130 + 146});
        mk.put({"MV_PanelTool_2.png", 528, -130 + 146});
        mk.put({"setting_Menu.png", 55, 969 + 130});
        mk.canvasEdges();
        ok &= mk.write(out("girl_closeup.png"));
    }
    {  // Dress-up: the full figure.
        Mockup mk(cache);
        mk.put({"DV_bg.png", 384, 512});
        // No parent here: the figure's own coordinates are scene coordinates, so this scene shows
        // it at full size.
        girlFigure(mk, nullptr);
        mk.put({"DV_penal.png", 100, 493});
        const double ty[] = {783, 637, 484, 357, 192}, tx[] = {77, 76, 80, 80, 81};
        for (int k = 0; k < 5; ++k) mk.put({"DV_tool_" + std::to_string(k + 1) + ".png", tx[k], ty[k]});
        frameButtons(mk);
        mk.canvasEdges();
        ok &= mk.write(out("girl_figure.png"));
    }
    {  // Spa, page 1, with every blemish.
        Mockup mk(cache);
        mk.put({"Spa_Bg.png", 384, 512});
        // One eye-shadow picture serves both eyes, mirrored at x 286 and as drawn at x 493.
        for (const Node& n : std::vector<Node>{{"Girl_Body.png", 384, 243},
                                               {"Girl_WhitePart.png", 390, 579},
                                               {"Girl_EyeBall.png", 391, 579},
                                               {"Girl_Face.png", 387, 602},
                                               {"Girl_EyeLash.png", 389, 586},
                                               {"Girl_Dust.png", 387.5, 530.5},
                                               {"Girl_Dot_Face.png", 387.5, 530.5},
                                               {"Girl_Eye_Dark_Part.png", 286, 553, 1, 1, 0.5, 0.5, true},
                                               {"Girl_Eye_Dark_Part.png", 493, 553}})
            mk.put(n);
        // Centres of single hairs, ten for each brow: x 249 to 335 and then x 434 to 535.
        const double hairs[20][2] = {{249, 658}, {256, 660}, {271, 660}, {283, 656}, {294, 656},
                                     {303, 654}, {314, 652}, {320, 651}, {324, 650}, {335, 648},
                                     {434, 649}, {449, 651}, {464, 651}, {476, 655}, {491, 659},
                                     {507, 659}, {519, 659}, {525, 657}, {529, 654}, {535, 652}};
        for (auto& h : hairs) mk.put({"Girl_EyeBrow_Hair.png", h[0], h[1]});
        const double pimples[7][2] = {{349, 717}, {444, 682}, {247, 520}, {289, 475},
                                      {459, 501}, {519, 419}, {320, 352}};
        for (auto& p : pimples) mk.put({"Spa_Pimple.png", p[0], p[1]});
        mk.put({"Girl_EyeBlink_03.png", 389, 592});
        mk.put({"Girl_Hair_Towel.png", 397, 767});
        panel(mk);
        mk.put({"Spa_Charcoal_PanelTool.png", 192, -130 + 182});
        mk.put({"Spa_Shower_PanelTool.png", 366, -130 + 147});
        mk.put({"Spa_Towel_PanelTool.png", 574, -130 + 139});
        mk.put({"Spa_PimpleRemover_Use.png", 560, 700});
        mk.put({"Spa_Shower_Use.png", 200, 860});
        mk.put({"setting_Menu.png", 55, 969 + 130});
        mk.canvasEdges();
        ok &= mk.write(out("spa.png"));
    }
    {  // Spa, the other masks and tools.
        Mockup mk(cache);
        mk.put({"Spa_Bg.png", 384, 512});
        mk.put({"Girl_Body.png", 384, 243});
        mk.put({"Girl_WhitePart.png", 390, 579});
        mk.put({"Girl_EyeBall.png", 391, 579});
        mk.put({"Girl_Face.png", 387, 602});
        mk.put({"Girl_PinkFaceMask.png", 387.5, 530.5});
        mk.put({"Girl_Eye_Dark_Part_Remover.png", 287, 540, 1, 1, 0.5, 0.5, true});
        mk.put({"Girl_Eye_Dark_Part_Remover.png", 487, 540});
        mk.put({"Girl_EyeBlink_01.png", 389, 592});
        mk.put({"Spa_Vegetable_2.png", 487, 579});
        mk.put({"Girl_Hair_Towel.png", 397, 767});
        panel(mk);
        mk.put({"Spa_VegetablePlate.png", 261, -130 + 131});
        // The slice that lies at full size on the eye is reused on the plate, squeezed more in
        // height than in width so that it looks flat.
        mk.put({"Spa_Vegetable_2.png", 220, -130 + 168, 0.5, 0.4});
        mk.put({"Spa_Vegetable_2.png", 290, -130 + 168, 0.5, 0.4});
        mk.put({"Spa_Steamer_PanelTool.png", 496, -130 + 170});
        mk.put({"Spa_Pluker_Use_1.png", 620, 860});
        mk.canvasEdges();
        ok &= mk.write(out("spa_masks.png"));
    }
    {  // House climb, the boy at the top, the father looking out.
        Mockup mk(cache);
        mk.put({"HC_bg.png", 384, 512});
        // Scaling works about the anchor, here close to the picture's left edge, so that point
        // stays at (366, 818) whatever the scale.
        mk.put({"HC_father.png", 366, 818, 0.6, 0.6, 0.044, 0.59});
        mk.put({"HC_sing.png", 498, 861});
        mk.put({"HC_progress_1.png", 374, 983});
        mk.put({"HC_progress_2.png", 375, 983});
        const cairo_matrix_t fig = Mockup::holder(-27, 278, 0.355);
        girlFigure(mk, &fig);
        mk.put({"HC_griled.png", 379, 703});
        // Anchored almost at its top, so the picture hangs down from y 766.
        mk.put({"HC_rop.png", 379, 766, 1, 1, 0.5, 0.99});
        const Node carrier{"HC_boy.png", 382, 461};
        mk.put(carrier);
        // The hands are given in the boy picture's own space, so moving `carrier` takes them
        // along. Their off-centre anchors are the points that are put at those positions.
        const cairo_matrix_t hands = mk.childSpace(carrier);
        mk.put({"HC_hand_1.png", 13.5, 167.5, 1, 1, 0.27, 0.22}, &hands);
        mk.put({"HC_hand_2.png", 76.5, 158.5, 1, 1, 0.79, 0.19}, &hands);
        // flip has to be spelled out as false to reach the opacity, which draws this layer half
        // transparent.
        mk.put({"HC_upboy.png", 335, 771, 1, 1, 0.5, 0.5, false, 0.5});
        mk.put({"HC_Front_boy.png", 482, 189});
        mk.put({"HC_gogals_0.png", 495, 446});
        mk.put({"HC_cap_0.png", 490, 480});
        frameButtons(mk);
        mk.put({"HC_jumpbtn_1.png", 677, 487});
        mk.put({"HC_panel_button.png", 71, 517});
        mk.put({"HC_panel_button.png", 71, 395});
        // Same centres as the two panel buttons above, so each item sits on its button and has to
        // come after it.
        mk.put({"HC_gogals_0.png", 71, 517});
        mk.put({"HC_cap_0.png", 71, 395});
        mk.canvasEdges();
        ok &= mk.write(out("houseclimb.png"));
    }
    {  // House climb game over.
        Mockup mk(cache);
        mk.put({"HC_bg.png", 384, 512});
        mk.put({"HC_Front_boy.png", 482, 189});
        mk.put({"HC_gogals_3.png", 495, 446});
        mk.put({"HC_cap_4.png", 490, 480});
        const Node popup{"HC_gameover_pupop.png", 384, 512};
        mk.put(popup);
        // The button constants are measured from the popup's lower-left corner, so they need the
        // popup's space and not the scene's.
        const cairo_matrix_t inside = mk.childSpace(popup);
        mk.put(at("setting_Menu.png", placements::kGameOverMenuButton), &inside);
        mk.put(at("setting_Replay.png", placements::kGameOverReplayButton), &inside);
        mk.canvasEdges();
        ok &= mk.write(out("houseclimb_gameover.png"));
    }
    {  // Restaurant at the table, and the menu card.
        Mockup mk(cache);
        mk.put({"RV_bg.png", 384, 512});
        mk.put({"RV_chair.png", 404, 248});
        // The figure comes after the chair and before the table, which puts her between the two.
        const cairo_matrix_t fig = Mockup::holder(-85, -225, 0.7);
        girlFigure(mk, &fig, 3);
        mk.put({"RV_table_BOY.png", 526, 266});
        mk.put({"RV_nightlight1.png", 387, 817});
        mk.put({"RV_tabel.png", 390, 69});
        mk.put({"RV_food_3.png", 510, 300});
        mk.put({"RV_food_6.png", 294, 300});
        mk.put({"RV_talk_popup.png", 403, 712});
        mk.put({"PanelNext.png", 567, 731});
        frameButtons(mk);
        mk.canvasEdges();
        ok &= mk.write(out("restaurant.png"));
        Mockup menu(cache);
        menu.put({"RV_bg.png", 384, 512});
        const Node card{"RV_FOODPOPPUP.png", 392, 534};
        menu.put(card);
        const cairo_matrix_t in = menu.childSpace(card);
        // Slots count from 0 while the picture names count from 1, so slot 0 takes RV_food_1.png.
        for (int i = 0; i < placements::kDishCount; ++i)
            menu.put(at("RV_food_" + std::to_string(i + 1) + ".png", placements::kDishSlots[i]), &in);
        menu.put({"setting_Right.png", 667.5, 456}, &in);
        menu.canvasEdges();
        ok &= menu.write(out("restaurant_menu.png"));
        Mockup prop(cache);
        prop.put({"RV_bg.png", 384, 512});
        const cairo_matrix_t fig2 = Mockup::holder(60, -50, 0.8);
        girlFigure(prop, &fig2, 5);
        prop.put({"RV_nightlight4.png", 387, 817});
        prop.put({"RV_back_boy2.png", 450, 366});
        prop.put({"RV_talk_popup.png", 260, 602});
        prop.put({"PanelNext.png", 252, 482});
        prop.canvasEdges();
        ok &= prop.write(out("restaurant_proposal.png"));
    }
    {  // Chat.
        Mockup mk(cache);
        mk.put({"CV_Girl.png", 384, 512});
        mk.put({"CV_Boy.png", 384, 274});
        const Node gb{"CV_popup.png", 514, 795};
        mk.put(gb);
        const cairo_matrix_t gin = mk.childSpace(gb);
        mk.put({"CV_panel_face_girl.png", 334, 308}, &gin);
        // The bubble is mirrored but its child space is not, so the face's x of 54 is still
        // measured from the left edge. Changing flip alone would leave the face where it is.
        const Node bb{"CV_popup.png", 238, 273, 1, 1, 0.5, 0.5, true};
        mk.put(bb);
        const cairo_matrix_t bin = mk.childSpace(bb);
        mk.put({"CV_panel_face_boy.png", 54, 305}, &bin);
        mk.put({"PanelNext.png", 662, 638});
        frameButtons(mk);
        mk.canvasEdges();
        ok &= mk.write(out("chat.png"));
    }
    {  // Main menu with the quit popup, and the level select.
        Mockup mk(cache);
        mk.put({"MS_bg.png", 384, 512});
        mk.put({"MS_character.png", 369, 360});
        mk.put({"MS_tital.png", 277, 918});
        mk.put({"MS_play_ray.png", 477, 254});
        mk.put({"MS_play.png", 477, 254});
        mk.put({"Setting_share.png", 68, 420});
        mk.put({"Setting_MoreApp.png", 68, 520});
        mk.put({"Setting_sound_1.png", 68, 620});
        mk.canvasEdges();
        ok &= mk.write(out("mainmenu.png"));
        // Drawn on the same canvas after mainmenu.png has been saved, so the second picture shows
        // the popup over the whole menu, dashed outline included.
        const Node popup{"Exit_Popup.png", 384, 512};
        mk.put(popup);
        const cairo_matrix_t in = mk.childSpace(popup);
        mk.put(at("Exit_Popup_No.png", placements::kExitNoButton), &in);
        mk.put(at("Exit_Popup_Yes.png", placements::kExitYesButton), &in);
        ok &= mk.write(out("mainmenu_exit.png"));
        Mockup ls(cache);
        ls.put({"LS_bg.png", 384, 512});
        const Node frame{"LS_frem.png", 384, 512};
        // childSpace() needs only the node's data and its picture's size, so the space can be used
        // before the frame itself is put. The level picture goes under the frame and the number on
        // top.
        const cairo_matrix_t fin = ls.childSpace(frame);
        ls.put({"LS_level_3.png", 378, 436}, &fin);
        ls.put(frame);
        ls.put(at("level_NO_3.png", placements::kLevelNumber), &fin);
        ls.put({"PanelNext.png", 706, 250});
        ls.put({"PanelNext.png", 62, 250, 1, 1, 0.5, 0.5, true});
        ls.put({"setting_Home.png", 62, 1094});
        ls.canvasEdges();
        ok &= ls.write(out("levelselect.png"));
    }
    {  // Card maker with every layer.
        Mockup mk(cache);
        mk.put({"VC_bg.png", 384, 512});
        mk.put({"VC_card_2.png", 380, 512});
        mk.put({"VC_fram_3.png", 380, 512});
        mk.put({"VC_rose_1.png", 636, 315});
        mk.put({"VC_stiker_3.png", 402, 696});
        mk.put({"VC_text_1.png", 408, 343});
        // Repeats the pieces of panel() by hand because the tools go between the panel and the
        // arrows, which keeps the arrows on top.
        mk.put({"BottomPanel.png", 384, -130, 1, 1, 0.5, 0});
        mk.put({"VC_tool_1.png", 235, 5});
        mk.put({"VC_tool_2.png", 502, 5});
        mk.put({"PanelNext.png", 50, 10, 1, 1, 0.5, 0.5, true});
        mk.put({"PanelNext.png", 718, 10});
        frameButtons(mk);
        mk.canvasEdges();
        ok &= mk.write(out("card.png"));
    }
    std::printf("[assetgen] mock-ups written to %s\n", outDir.c_str());
    return ok ? 0 : 1;
}

}  // namespace assetgen
