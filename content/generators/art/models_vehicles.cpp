// The delivery cars and the mowers, each built from parts that match its row of
// material slots (items.h), so the job's materials land on the right parts.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace chorechamp::art {

namespace {

constexpr int kNone = -1;

// Side profile (z, y) extruded across the car from x = -halfWidth to +halfWidth.
void sideProfile(MeshBuilder& b, const std::vector<Vec2>& zy, double halfWidth) {
    const Placement across{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    b.placed(across, [&] { b.prism(zy, -halfWidth, halfWidth); });
}

// A pane lying on the body's sloped face from p to q (side view, (z, y)), pushed a
// little out of the face so it never fights with it for depth.
void slopedPane(MeshBuilder& b, Vec2 p, Vec2 q, Vec2 inside, double halfWidth, double inset = 0.12) {
    const Vec2 d = q - p;
    const double len = std::hypot(d.x, d.y);
    Vec2 n{-d.y / len, d.x / len};
    const Vec2 mid = (p + q) * 0.5;
    if ((mid.x - inside.x) * n.x + (mid.y - inside.y) * n.y < 0) n = n * -1;
    const Vec2 a = p + d * inset, e = q - d * inset;
    sideProfile(b, {a - n * 0.01, e - n * 0.01, e + n * 0.018, a + n * 0.018}, halfWidth);
}

// Panes on both flat sides x = ±side, outline given in (z, y).
void sidePanes(MeshBuilder& b, const std::vector<Vec2>& zy, double side, int leftSlot, int rightSlot) {
    const Placement across{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    b.slot(rightSlot);
    b.placed(across, [&] { b.prism(zy, side - 0.01, side + 0.014); });
    b.slot(leftSlot);
    b.placed(across, [&] { b.prism(zy, -side - 0.014, -side + 0.01); });
}

struct WheelSlots {
    int tire;
    int inside;  // kNone: no separate sidewall
    int hubFront;
    int hubRear;
};

void wheels(MeshBuilder& b, double radius, double width, double x, double zFront, double zRear, WheelSlots s) {
    for (const double z : {zFront, zRear}) {
        for (const double side : {-1.0, 1.0}) {
            const Vec3 centre{side * x, radius, z};
            const double outer = side * (x + width / 2);
            b.slot(s.tire);
            b.cylinderX(centre, radius, width, 12);
            if (s.inside != kNone) {
                b.slot(s.inside);
                b.cylinderX({outer, radius, z}, radius * 0.72, 0.03, 12);
            }
            b.slot(z == zFront ? s.hubFront : s.hubRear);
            b.cylinderX({outer + side * 0.012, radius, z}, radius * (s.inside != kNone ? 0.42 : 0.55), 0.05, 8);
        }
    }
}

// A lamp: a small block standing proud of a face at z (front lamps at the −z face
// stick out toward −z, rear lamps toward +z).
void lamp(MeshBuilder& b, double x0, double x1, double y0, double y1, double z, double out) {
    b.box({x0, y0, std::min(z, z + out)}, {x1, y1, std::max(z, z + out)});
}

void lampPair(MeshBuilder& b, double xInner, double xOuter, double y0, double y1, double z, double out) {
    lamp(b, xInner, xOuter, y0, y1, z, out);
    lamp(b, -xOuter, -xInner, y0, y1, z, out);
}

}  // namespace

// One slot, the whole van in vanRed: its shape is told by the faces alone, so it
// carries bumpers, a roof ridge and lamp bumps to catch the light.
Mesh vanMesh() {
    MeshBuilder b(1);
    b.slot(0);
    sideProfile(b, {{-2.2, 0.35}, {2.2, 0.35}, {2.2, 2.0}, {-1.15, 2.0}, {-1.6, 1.2}, {-2.2, 1.05}}, 0.95);
    b.box({-1.0, 0.3, -2.32}, {1.0, 0.55, -2.15});  // front bumper
    b.box({-1.0, 0.3, 2.15}, {1.0, 0.55, 2.32});    // rear bumper
    b.box({-0.7, 1.98, -0.9}, {0.7, 2.08, 1.9});    // roof ridge
    lampPair(b, 0.5, 0.82, 0.72, 0.9, -2.2, -0.04);
    lampPair(b, 0.6, 0.85, 0.9, 1.3, 2.2, 0.04);
    b.box({0.95, 1.25, -1.45}, {1.08, 1.4, -1.3});  // mirrors
    b.box({-1.08, 1.25, -1.45}, {-0.95, 1.4, -1.3});
    wheels(b, 0.38, 0.3, 0.86, -1.4, 1.45, {0, kNone, 0, 0});
    return b.take();
}

// Slots: tires, car3orange, wheels3, windows, lights, backLights0. A compact hatch.
Mesh car3Mesh() {
    MeshBuilder b(6);
    b.slot(1);
    sideProfile(b, {{-1.9, 0.3}, {1.9, 0.3}, {1.9, 0.86}, {1.6, 0.95}, {-0.9, 0.92}, {-1.75, 0.84}, {-1.9, 0.7}}, 0.85);
    const std::vector<Vec2> cabin = {{-1.0, 0.88}, {-0.4, 1.4}, {1.05, 1.4}, {1.7, 0.94}, {1.7, 0.88}};
    sideProfile(b, cabin, 0.72);
    b.box({-0.9, 0.28, -2.0}, {0.9, 0.45, -1.88});
    b.box({-0.9, 0.28, 1.88}, {0.9, 0.45, 2.0});
    b.slot(3);
    const Vec2 inside{0.3, 1.0};
    slopedPane(b, cabin[0], cabin[1], inside, 0.62);
    slopedPane(b, cabin[2], cabin[3], inside, 0.62);
    sidePanes(b, {{-0.78, 1.0}, {-0.36, 1.34}, {1.0, 1.34}, {1.45, 1.0}}, 0.72, 3, 3);
    b.slot(4);
    lampPair(b, 0.45, 0.72, 0.56, 0.68, -1.9, -0.05);
    b.slot(5);
    lampPair(b, 0.5, 0.78, 0.62, 0.78, 1.9, 0.05);
    wheels(b, 0.34, 0.26, 0.78, -1.25, 1.25, {0, kNone, 2, 2});
    return b.take();
}

// Slots: tiresInside (the tyres), car5red, wheels5, backLights0, lights, then four
// windows: windscreen, rear, left, right. A low sports car with a wing.
Mesh car5Mesh() {
    MeshBuilder b(9);
    b.slot(1);
    sideProfile(b, {{-2.15, 0.28}, {2.15, 0.28}, {2.15, 0.78}, {1.6, 0.86}, {-0.6, 0.84}, {-2.15, 0.56}}, 0.92);
    const std::vector<Vec2> cabin = {{-0.75, 0.8}, {-0.05, 1.18}, {0.75, 1.18}, {1.5, 0.84}, {1.5, 0.8}};
    sideProfile(b, cabin, 0.74);
    b.beam({0.6, 0.84, 1.95}, {0.6, 1.03, 1.95}, 0.06, 0.08);
    b.beam({-0.6, 0.84, 1.95}, {-0.6, 1.03, 1.95}, 0.06, 0.08);
    b.box({-0.88, 1.0, 1.8}, {0.88, 1.06, 2.14});
    const Vec2 inside{0.3, 0.95};
    b.slot(5);
    slopedPane(b, cabin[0], cabin[1], inside, 0.64, 0.1);
    b.slot(6);
    slopedPane(b, cabin[2], cabin[3], inside, 0.64, 0.14);
    sidePanes(b, {{-0.55, 0.88}, {-0.08, 1.13}, {0.72, 1.13}, {1.25, 0.88}}, 0.74, 7, 8);
    b.slot(4);
    lampPair(b, 0.5, 0.82, 0.42, 0.52, -2.15, -0.04);
    b.slot(3);
    lampPair(b, 0.3, 0.85, 0.6, 0.72, 2.15, 0.04);
    wheels(b, 0.34, 0.3, 0.84, -1.35, 1.35, {0, kNone, 2, 2});
    return b.take();
}

// Slots: tiresInside, tires, car2pink, wheels2 (front hubs), wheels2 (rear hubs),
// lights, backLights0. A little open-top roadster: no glass at all.
Mesh car2Mesh() {
    MeshBuilder b(7);
    b.slot(2);
    sideProfile(b, {{-1.7, 0.3}, {1.7, 0.3}, {1.7, 0.72}, {-1.7, 0.72}}, 0.8);
    sideProfile(b, {{-1.7, 0.7}, {-0.3, 0.7}, {-0.3, 0.92}, {-1.4, 0.9}, {-1.7, 0.8}}, 0.8);  // bonnet
    sideProfile(b, {{0.9, 0.7}, {1.7, 0.7}, {1.7, 0.84}, {1.45, 0.94}, {0.9, 0.94}}, 0.8);    // rear deck
    b.box({0.66, 0.7, -0.32}, {0.8, 0.92, 0.92});                                             // cockpit sides
    b.box({-0.8, 0.7, -0.32}, {-0.66, 0.92, 0.92});
    for (const double x : {-0.33, 0.33}) {
        b.box({x - 0.24, 0.7, 0.25}, {x + 0.24, 0.86, 0.75});  // seat
        b.box({x - 0.24, 0.84, 0.66}, {x + 0.24, 1.3, 0.82});  // backrest
    }
    // Windscreen frame without glass.
    b.beam({-0.72, 0.9, -0.3}, {-0.72, 1.28, -0.12}, 0.06, 0.06);
    b.beam({0.72, 0.9, -0.3}, {0.72, 1.28, -0.12}, 0.06, 0.06);
    b.box({-0.75, 1.24, -0.16}, {0.75, 1.3, -0.08});
    b.slot(1);
    b.placed(Placement::rotateX(-0.9, {-0.33, 1.05, -0.05}), [&] {
        b.cylinder({-0.33, 1.02, -0.05}, 0.17, 0.17, 0.04, 10);
    });
    b.slot(5);
    for (const double x : {-0.52, 0.52})
        b.placed(Placement::at({x, 0.58, -1.7}), [&] { b.prism(regularPolygon(0.11, 8), -0.05, 0.01); });
    b.slot(6);
    for (const double x : {-0.55, 0.55})
        b.placed(Placement::at({x, 0.6, 1.7}), [&] { b.prism(regularPolygon(0.09, 8), -0.01, 0.05); });
    wheels(b, 0.33, 0.26, 0.74, -1.1, 1.1, {1, 0, 3, 4});
    return b.take();
}

// Slots: wheels1 (front hubs), tires, car4b (lower body), car4a (cabin), wheels1
// (rear hubs), windows, backLights0, lights, car2blue (stripes and roof rack).
// A tall two-tone off-roader.
Mesh car4Mesh() {
    MeshBuilder b(9);
    b.slot(2);
    sideProfile(b, {{-2.0, 0.4}, {2.0, 0.4}, {2.0, 1.02}, {-1.3, 1.05}, {-2.0, 0.98}}, 0.9);
    b.box({-0.95, 0.35, -2.12}, {0.95, 0.58, -1.98});
    b.box({-0.95, 0.35, 1.98}, {0.95, 0.58, 2.12});
    b.slot(3);
    const std::vector<Vec2> cabin = {{-1.35, 1.0}, {-1.0, 1.7}, {1.95, 1.7}, {1.98, 1.0}};
    sideProfile(b, cabin, 0.86);
    b.slot(5);
    const Vec2 inside{0.5, 1.3};
    slopedPane(b, cabin[0], cabin[1], inside, 0.76, 0.1);
    sidePanes(b, {{-1.05, 1.12}, {-0.82, 1.6}, {0.3, 1.6}, {0.3, 1.12}}, 0.86, 5, 5);
    sidePanes(b, {{0.42, 1.12}, {0.42, 1.6}, {1.8, 1.6}, {1.8, 1.12}}, 0.86, 5, 5);
    b.box({-0.7, 1.15, 1.97}, {0.7, 1.6, 2.0});  // rear window, on the flat back
    b.slot(8);
    sidePanes(b, {{-1.95, 0.76}, {1.95, 0.76}, {1.95, 0.86}, {-1.95, 0.86}}, 0.9, 8, 8);
    for (const double x : {-0.62, 0.62}) {
        b.box({x - 0.04, 1.7, -0.7}, {x + 0.04, 1.82, -0.6});
        b.box({x - 0.04, 1.7, 1.6}, {x + 0.04, 1.82, 1.7});
        b.box({x - 0.05, 1.8, -0.8}, {x + 0.05, 1.86, 1.8});
    }
    b.slot(7);
    lampPair(b, 0.5, 0.8, 0.78, 0.92, -2.0, -0.05);
    b.slot(6);
    lampPair(b, 0.62, 0.86, 0.7, 0.95, 2.0, 0.05);
    wheels(b, 0.4, 0.32, 0.82, -1.3, 1.3, {1, kNone, 0, 4});
    return b.take();
}

// Slots: tiresInside, tires, car7blue (chassis and bed), car7blue (cab), windows,
// lights, backLights0 (left), backLights0 (right), backLights0 (cab brake light).
// A pick-up truck.
Mesh car7Mesh() {
    MeshBuilder b(9);
    b.slot(2);
    sideProfile(b, {{-2.3, 0.4}, {2.3, 0.4}, {2.3, 1.0}, {-0.6, 1.0}, {-0.6, 1.12}, {-2.25, 1.08}, {-2.3, 0.98}}, 0.92);
    b.box({0.82, 1.0, 0.5}, {0.92, 1.36, 2.3});  // bed walls
    b.box({-0.92, 1.0, 0.5}, {-0.82, 1.36, 2.3});
    b.box({-0.82, 1.0, 2.2}, {0.82, 1.36, 2.3});  // tailgate
    b.box({-1.0, 0.36, -2.42}, {1.0, 0.6, -2.28});
    b.slot(3);
    const std::vector<Vec2> cab = {{-0.65, 1.0}, {-0.3, 1.72}, {0.5, 1.72}, {0.5, 1.0}};
    sideProfile(b, cab, 0.88);
    b.slot(4);
    slopedPane(b, {-0.6, 1.1}, cab[1], {0.1, 1.3}, 0.78, 0.1);
    sidePanes(b, {{-0.42, 1.18}, {-0.24, 1.62}, {0.4, 1.62}, {0.4, 1.18}}, 0.88, 4, 4);
    b.box({-0.65, 1.2, 0.49}, {0.65, 1.62, 0.52});
    b.slot(5);
    lampPair(b, 0.52, 0.84, 0.8, 0.95, -2.3, -0.05);
    b.slot(6);
    lamp(b, -0.86, -0.6, 0.75, 1.0, 2.3, 0.05);
    b.slot(7);
    lamp(b, 0.6, 0.86, 0.75, 1.0, 2.3, 0.05);
    b.slot(8);
    b.box({-0.25, 1.64, 0.5}, {0.25, 1.69, 0.55});
    wheels(b, 0.4, 0.32, 0.84, -1.5, 1.45, {1, 0, 0, 0});
    return b.take();
}

namespace {

constexpr int kMowerHandle = 0, kMowerGrey = 1, kMowerBody = 2, kMowerWheels = 3;

// A push handle rising backwards (−z) from the rear of the deck.
void pushHandle(MeshBuilder& b, double halfWidth, double zStart, double yStart) {
    b.slot(kMowerHandle);
    const double zTop = zStart - 0.5, yTop = yStart + 0.72;
    for (const double s : {-1.0, 1.0})
        b.beam({s * halfWidth, yStart, zStart}, {s * halfWidth, yTop, zTop}, 0.035, 0.035);
    b.beam({-halfWidth - 0.02, yTop, zTop}, {halfWidth + 0.02, yTop, zTop}, 0.04, 0.04);
    b.beam({-halfWidth, yTop - 0.25, zTop + 0.17}, {halfWidth, yTop - 0.25, zTop + 0.17}, 0.025, 0.025);
}

}  // namespace

// The small push mower of the first three shop rows.
Mesh mower0Mesh() {
    MeshBuilder b(4);
    b.slot(kMowerBody);
    std::vector<Vec2> low, high;
    for (const Vec2 p : regularPolygon(1, 8, kPi / 8)) {
        low.push_back({p.x * 0.3, p.y * 0.36 + 0.03});
        high.push_back({p.x * 0.25, p.y * 0.3 + 0.03});
    }
    b.tube(low, 0.07, high, 0.24);
    b.box({-0.2, 0.07, 0.35}, {0.2, 0.16, 0.42});  // front bumper lip
    b.slot(kMowerGrey);
    b.cylinder({0, 0.24, 0.02}, 0.14, 0.12, 0.14, 10);
    b.cylinder({0, 0.38, 0.02}, 0.09, 0.06, 0.05, 10);
    b.box({0.1, 0.3, -0.1}, {0.2, 0.36, -0.02});
    pushHandle(b, 0.2, -0.28, 0.22);
    b.slot(kMowerWheels);
    for (const double z : {0.24, -0.22})
        for (const double x : {-0.31, 0.31}) b.cylinderX({x, 0.1, z}, 0.1, 0.07, 10);
    return b.take();
}

// The big mower of the last three shop rows: a rounded hood, a grass bag behind and
// large rear wheels. Wheels and body take the same material there.
Mesh mower1Mesh() {
    MeshBuilder b(4);
    b.slot(kMowerBody);
    std::vector<Vec2> low, high;
    for (const Vec2 p : regularPolygon(1, 10, kPi / 10)) {
        low.push_back({p.x * 0.36, p.y * 0.42 + 0.05});
        high.push_back({p.x * 0.3, p.y * 0.34 + 0.05});
    }
    b.tube(low, 0.08, high, 0.28);
    b.cylinder({0, 0.28, 0.06}, 0.2, 0.12, 0.12, 10);  // hood
    b.box({-0.26, 0.08, 0.44}, {0.26, 0.2, 0.52});
    b.slot(kMowerGrey);
    b.cylinder({0, 0.4, 0.06}, 0.1, 0.07, 0.07, 10);
    b.box({-0.22, 0.18, -0.75}, {0.22, 0.5, -0.34});  // grass bag
    b.box({-0.18, 0.5, -0.7}, {0.18, 0.56, -0.4});
    pushHandle(b, 0.25, -0.35, 0.3);
    b.slot(kMowerWheels);
    for (const double x : {-0.38, 0.38}) {
        b.cylinderX({x, 0.11, 0.3}, 0.11, 0.08, 10);
        b.cylinderX({x, 0.17, -0.3}, 0.17, 0.09, 12);
    }
    return b.take();
}

}  // namespace chorechamp::art
