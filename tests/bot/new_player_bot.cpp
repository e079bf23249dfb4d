// SPDX-License-Identifier: GPL-3.0-or-later
#include "bot/new_player_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/headless/headless_backend.h"
#include "platform/keys.h"

namespace {

const float kFrameSeconds = 1.0f / 60.0f;
// The edge bands: beyond these the view turns, up to 3 degrees a frame.
const float kEdgeX = 0.9f;
const float kEdgeY = 0.65f;
const float kTurnPerFrame = 3.0f;
// Where the cursor waits, out of the way of the wizard and the ground ahead.
const float kRestX = 0.55f;
const float kRestY = -0.55f;
// Clicks stay inside this part of the screen, away from the bands.
const float kSafeX = 0.85f;
const float kSafeY = 0.6f;
// The wizard stands in the middle of the view, its feet a little below.
const float kWizardHalfWidth = 0.14f;
const float kWizardBottom = -0.46f;  // its feet and its shadow
const float kWizardTop = 0.36f;
const float kFeetY = -0.24f;
// A look at the colours is made of cells of this many pixels a side.
const int kCell = 6;
// How each world's trail looks at play distance, as the first look at it
// shows: earth's pale worn path, water's shell-white bar under the water,
// wind's pale sand way, fire's grey ash road.
const Rgb kTrailLooks[5] = {{0, 0, 0}, {201, 195, 175}, {172, 192, 208}, {186, 178, 162}, {156, 147, 134}};
// A look all around is made of this many turns.
const int kScanSteps = 12;

// Fire's boss stands in a ring of glowing blood-red stones: a deeper, purer
// red than the lava's orange glow, seen from afar as a landmark to walk to.
bool bloodStone(const Rgb& c) {
    const int hi = std::max(c.r, std::max(c.g, c.b)), lo = std::min(c.r, std::min(c.g, c.b));
    return c.r == hi && c.r > 110 && lo * 4 < c.r && std::abs(c.g - c.b) * 5 < c.r;
}

float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

// A colour's hue in degrees (0 red, 120 green, 240 blue) and saturation.
void hueOf(const Rgb& c, float& hue, float& saturation) {
    const int hi = std::max(c.r, std::max(c.g, c.b)), lo = std::min(c.r, std::min(c.g, c.b));
    saturation = hi > 0 ? static_cast<float>(hi - lo) / static_cast<float>(hi) : 0.0f;
    if (hi == lo) {
        hue = 0.0f;
        return;
    }
    const float d = static_cast<float>(hi - lo);
    if (hi == c.r)
        hue = 60.0f * static_cast<float>(c.g - c.b) / d;
    else if (hi == c.g)
        hue = 120.0f + 60.0f * static_cast<float>(c.b - c.r) / d;
    else
        hue = 240.0f + 60.0f * static_cast<float>(c.r - c.g) / d;
    if (hue < 0.0f) hue += 360.0f;
}

// How each world's pad and stone look in the town: its element's colour,
// earth gold, water blue, wind turquoise, fire red. Far off in the fog the
// colour pales, so a loose look takes paler and further hues too.
bool padLooks(int world, const Rgb& c, bool loose) {
    const float hues[] = {0.0f, 45.0f, 226.0f, 182.0f, 10.0f};
    if (world < 1 || world > 4) return false;
    const int value = std::max(c.r, std::max(c.g, c.b));
    float hue = 0.0f, saturation = 0.0f;
    hueOf(c, hue, saturation);
    float off = std::fabs(hue - hues[world]);
    off = std::min(off, 360.0f - off);
    // Fire's stone in its own shade is a deep red, darker than the roofs are
    // red and more saturated than the flowers in the grass.
    if (loose) return off < 16.0f && saturation > 0.5f && value > 150;
    return off < 12.0f && saturation > (world == 4 ? 0.7f : 0.5f) && value > (world == 4 ? 70 : 90);
}

}  // namespace

NewPlayerBot::NewPlayerBot(platform::HeadlessBackend& backend, platform::Window* window, std::vector<int> worlds)
    : backend_(backend), window_(window), worlds_(std::move(worlds)) {}

void NewPlayerBot::step() {
    if (backend_.swapCount == lastSwap_) return;  // no new frame shown yet
    lastSwap_ = backend_.swapCount;
    ++frame_;
    gameTime = static_cast<float>(frame_) * kFrameSeconds;
    resetDevices();
    seen_ = FrameView::read(backend_, window_);
    // The cursor in the left band hides part of the health bar: keep the last reading.
    if (cursorX_ > -0.85f || health_ <= 0.0f) health_ = seen_.healthFraction();

    if (!failure.empty()) {
        pressKey(DIK_F12);  // end the run
        return;
    }
    // Health under half: Return fills it again, whatever else is going on.
    if ((phase_ == Phase::World || phase_ == Phase::Town) && health_ > 0.0f && health_ < 0.5f) pressKey(DIK_RETURN);
    if (!holds_.empty()) {
        Hold& hold = holds_.front();
        moveCursor(hold.x, hold.y);
        if (--hold.frames <= 0) holds_.pop_front();
        lastHoldFrame_ = frame_;
        return;
    }
    switch (phase_) {
    case Phase::Title:
        playTitle();
        break;
    case Phase::EnterTown:
    case Phase::Town:
        playTown();
        break;
    case Phase::EnterWorld:
    case Phase::World:
        playWorld();
        break;
    case Phase::Quit:
        playQuit();
        break;
    case Phase::Done:
        break;
    }
    // A cursor left in a band would go on turning the view.
    if (!cursorMoved_ && (std::fabs(cursorX_) > kEdgeX || std::fabs(cursorY_) > kEdgeY)) moveCursor(kRestX, kRestY);
}

void NewPlayerBot::resetDevices() {
    backend_.keys.fill(0);
    backend_.mouseButtons.fill(0);
    backend_.mouseDX = backend_.mouseDY = 0;
    cursorMoved_ = false;
}

void NewPlayerBot::moveCursor(float x, float y) {
    // A count of motion moves the cursor one pixel, a pixel is 2 / width units.
    const float unitsPerCount = 2.0f / static_cast<float>(std::max(1, seen_.width()));
    const int dx = static_cast<int>(std::lround((x - cursorX_) / unitsPerCount));
    const int dy = -static_cast<int>(std::lround((y - cursorY_) / unitsPerCount));
    backend_.mouseDX = dx;
    backend_.mouseDY = dy;
    cursorX_ = std::min(std::max(cursorX_ + static_cast<float>(dx) * unitsPerCount, -1.0f), 1.0f);
    cursorY_ = std::min(std::max(cursorY_ - static_cast<float>(dy) * unitsPerCount, -0.75f), 0.75f);
    cursorMoved_ = true;
    // In play the bands turn and tilt the view as long as the cursor is in them.
    if (cursorX_ < -kEdgeX) yaw_ += (cursorX_ + kEdgeX) / -(1.0f - kEdgeX) * kTurnPerFrame;
    if (cursorX_ > kEdgeX) yaw_ -= (cursorX_ - kEdgeX) / (1.0f - kEdgeX) * kTurnPerFrame;
    if (cursorY_ < -kEdgeY) pitch_ += (cursorY_ + kEdgeY) / -(0.75f - kEdgeY) * kTurnPerFrame;
    if (cursorY_ > kEdgeY) pitch_ -= (cursorY_ - kEdgeY) / (0.75f - kEdgeY) * kTurnPerFrame;
    pitch_ = std::max(pitch_, 0.0f);
}

void NewPlayerBot::click(float x, float y, bool left) {
    x = std::min(std::max(x, -kSafeX), kSafeX);
    y = std::min(std::max(y, -kSafeY), kSafeY);
    moveCursor(x, y);
    backend_.mouseButtons[left ? 0 : 1] = 0x80;  // up again in the next frame
    lastClickFrame_ = frame_;
    ++clicks;
    ++current_.clicks;
}

void NewPlayerBot::walkToward(float x, float y) {
    // Far off on the screen the click may land on something in the way (the
    // symbol floating over a pad) or on nothing: a nearer point of the same
    // line from the wizard's feet is the surer step.
    const float kFarthest = 0.2f;
    if (y > kFarthest) {
        const float t = (kFarthest - kFeetY) / (y - kFeetY);
        x *= t;
        y = kFarthest;
    }
    if (phase_ == Phase::Town && crossesOtherPad(x, y)) {
        // Another pad would take the wizard elsewhere, or home again: step round it.
        for (float side : {0.35f, -0.35f, 0.7f, -0.7f})
            if (!crossesOtherPad(x + side, y)) {
                x += side;
                break;
            }
    }
    click(x, y);
}

bool NewPlayerBot::crossesOtherPad(float x, float y) const {
    const int target = nextWorld();
    for (int step = 1; step <= 10; ++step) {
        const float t = static_cast<float>(step) / 10.0f;
        const float px = x * t, py = kFeetY + (y - kFeetY) * t;
        for (int world = 1; world <= 4; ++world) {
            if (world == target) continue;
            const FrameView::Blob other =
                seen_.find([&](const Rgb& c, float cx,
                               float cy) { return !masked(cx, cy) && padLooks(world, c, false); },
                           px - 0.04f, py - 0.04f, px + 0.04f, py + 0.04f);
            if (other.count >= 4) return true;
        }
    }
    return false;
}

Rgb NewPlayerBot::skyColour() const {
    long r = 0, g = 0, b = 0, n = 0;
    for (float x = -0.8f; x <= 0.8f; x += 0.05f) {
        const Rgb c = seen_.atView(x, 0.73f);
        r += c.r;
        g += c.g;
        b += c.b;
        ++n;
    }
    return Rgb{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

void NewPlayerBot::pressKey(unsigned key) { backend_.keys[key & 0xFF] = 0x80; }

void NewPlayerBot::giveUp(const std::string& why) {
    if (failure.empty()) failure = why;
}

void NewPlayerBot::turn(float degrees) {
    const int frames = static_cast<int>(std::lround(std::fabs(degrees) / kTurnPerFrame));
    if (frames > 0) holds_.push_back({degrees > 0.0f ? -1.0f : 1.0f, 0.0f, frames});
    holds_.push_back({kRestX, kRestY, 1});
}

void NewPlayerBot::setPitch(float degrees) {
    holds_.push_back({0.0f, 0.75f, 30});  // down to the lowest tilt whatever it was
    const int frames = static_cast<int>(std::lround(degrees / kTurnPerFrame));
    if (frames > 0) holds_.push_back({0.0f, -0.75f, frames});
    holds_.push_back({kRestX, kRestY, 1});
}

int NewPlayerBot::nextWorld() const {
    for (int world : worlds_)
        if (std::find(won_.begin(), won_.end(), world) == won_.end()) return world;
    return 0;
}

void NewPlayerBot::finishWorld(bool won) {
    current_.gameSeconds = gameTime - startTime_;
    current_.won = won;
    reports.push_back(current_);
    won_.push_back(current_.world);  // played: won, or given up for this run
    current_ = WorldReport{};
}

// ---- the title -------------------------------------------------------------

void NewPlayerBot::playTitle() {
    if (frame_ == 1) {
        // A long push up and to the left leaves the cursor in the top-left corner.
        const int far = 4 * std::max(1, seen_.width());
        backend_.mouseDX = -far;
        backend_.mouseDY = -far;
        cursorX_ = -1.0f;
        cursorY_ = 0.75f;
        cursorMoved_ = true;
        return;
    }
    if (seen_.flightBars() || health_ > 0.0f) {
        phase_ = Phase::EnterTown;
        return;
    }
    // A click skips the opening; "Play" shows in the middle soon after.
    if (frame_ == 60) click(0.5f, -0.4f);
    if (frame_ > 150 && frame_ % 120 == 30 && titleClicks_ < 20) {
        ++titleClicks_;
        click(0.0f, 0.1f);
    }
}

// ---- control: the end of play -------------------------------------------

bool NewPlayerBot::watchControl() {
    if (health_ > 0.0f) {
        // A row or two of flicker in the reading is no blow.
        if (health_ < lastHealth_ - 0.012f) hurtFrame_ = frame_;
        lastHealth_ = health_;
        if (noControlFrames_ > 0) sawDark_ = sawFlight_ = false;
        noControlFrames_ = 0;
        return false;
    }
    ++noControlFrames_;
    // The death screen stays black for seconds; a new level shows one black
    // frame before its sky, which is no death.
    darkFrames_ = seen_.meanLuminance() < 5.0f ? darkFrames_ + 1 : 0;
    if (darkFrames_ >= 30) sawDark_ = true;
    if (seen_.flightBars()) sawFlight_ = true;
    if (trace && noControlFrames_ % 60 == 1)
        std::printf("%7.1f s  no control for %d frames (dark %d, flight %d, luminance %.0f)\n", gameTime,
                    noControlFrames_, sawDark_, sawFlight_, seen_.meanLuminance());
    return true;
}

// ---- the town ------------------------------------------------------------

bool NewPlayerBot::padColour(const Rgb& c) const { return padLooks(nextWorld(), c, looseLook_); }

void NewPlayerBot::playTown() {
    const int world = nextWorld();
    if (phase_ == Phase::EnterTown) {
        watchControl();
        if (health_ <= 0.0f) return;
        phase_ = Phase::Town;
        searchTurns_ = 0;
        looseLook_ = false;
        turnedToPad_ = false;
        walkStart_ = gameTime;
        if (!townSkyKnown_) {
            townSky_ = skyColour();
            townSkyKnown_ = true;
        }
        if (world == 0) {
            phase_ = Phase::Quit;
            return;
        }
        current_ = WorldReport{};
        current_.world = world;
        startTime_ = gameTime;
        setPitch(12.0f);
        return;
    }
    if (watchControl()) {
        // The pad took the wizard into its world (or something ended play).
        if (noControlFrames_ > 20) {
            phase_ = Phase::EnterWorld;
            sawDark_ = sawFlight_ = false;
        }
        return;
    }
    if (!townShown_) {
        townShown_ = true;
        if (onMoment) onMoment("town", seen_);
    }
    if (gameTime - walkStart_ > hubTimeLimit) {
        giveUp("the walk in the town to world " + std::to_string(world) + "'s pad took too long");
        return;
    }
    if (busy() || frame_ - lastClickFrame_ < 20) return;
    const FrameView::Blob pad =
        seen_.find([&](const Rgb& c, float x, float y) { return !masked(x, y) && padColour(c); }, -0.9f, -0.72f, 0.9f,
                   0.6f, 2, 2);
    if (trace && frame_ % 60 == 0) std::printf("town: pad pixels %d at (%.2f, %.2f)\n", pad.count, pad.x, pad.y);
    if (pad.count >= 6) {
        // Its nearest part lies on the ground (its stone's top would not).
        float x = pad.lowestX, y = pad.lowestY + 0.02f;
        // At the pad's rim: its middle lies past the wizard, the way the
        // disc's ground around its feet spreads. Walk across it.
        const FrameView::Blob ground =
            seen_.find([&](const Rgb& c, float px, float py) { return !masked(px, py) && padColour(c); }, -0.9f, -0.72f,
                       0.9f, 0.0f, 2);
        if (ground.count >= 60 && pad.lowestY < kFeetY + 0.1f) {
            x = ground.x + (ground.x - 0.0f);
            y = ground.y + (ground.y - kFeetY);
        }
        if (std::fabs(x) > 0.3f) {
            turn(static_cast<float>(-std::atan(x) * 180.0 / M_PI));
            turnedToPad_ = true;
            return;
        }
        turnedToPad_ = false;
        searchTurns_ = looseLook_ ? 12 : 0;
        if (frame_ - lastClickFrame_ >= 45) walkToward(x, y);
        return;
    }
    if (turnedToPad_) {
        // What it turned to is gone once ahead: the fog is thicker in the
        // middle of the view than at its edges, so it lies farther on that way.
        turnedToPad_ = false;
        walkToward(0.0f, 0.2f);
        return;
    }
    // Not in view: look around; after a whole turn look for paler hints of
    // its colour too, and after another walk on a little.
    ++searchTurns_;
    if (searchTurns_ == 12) looseLook_ = true;
    if (searchTurns_ >= 24) {
        searchTurns_ = 0;
        looseLook_ = false;
        click(0.0f, 0.15f);
        return;
    }
    turn(-30.0f);
}

// ---- a world ----------------------------------------------------------------

bool NewPlayerBot::trailColour(const Rgb& c) const { return trail_.distance(c) < 28; }

bool NewPlayerBot::masked(float x, float y) const {
    if (std::fabs(x) < kWizardHalfWidth && y > kWizardBottom && y < kWizardTop) return true;
    if (x > cursorX_ - 0.02f && x < cursorX_ + 0.1f && y < cursorY_ + 0.02f && y > cursorY_ - 0.1f) return true;
    return std::fabs(x) > 0.92f;
}

void NewPlayerBot::learnColours(float keepAway) {
    for (int py = 0; py < seen_.height(); py += 2)
        for (int px = 0; px < seen_.width(); px += 2) {
            const float x = seen_.viewX(px), y = seen_.viewY(py);
            if (masked(x, y) || std::hypot(x, y - kFeetY) < keepAway) continue;
            census_.add(seen_.at(px, py));
        }
}

bool NewPlayerBot::findMonster(float reach, int minimumCells, bool upright, float& bestX, float& bestY) const {
    const int columns = seen_.width() / kCell, rows = seen_.height() / kCell;
    std::vector<char> odd(static_cast<std::size_t>(columns * rows), 0);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            const float x = seen_.viewX(cx * kCell + kCell / 2), y = seen_.viewY(cy * kCell + kCell / 2);
            if (masked(x, y) || std::hypot(x, y - kFeetY) > reach || y > 0.5f) continue;
            int rare = 0;
            for (int py = cy * kCell; py < cy * kCell + kCell; ++py)
                for (int px = cx * kCell; px < cx * kCell + kCell; ++px) rare += census_.rare(seen_.at(px, py));
            odd[static_cast<std::size_t>(cy * columns + cx)] = rare * 3 >= kCell * kCell;
        }
    // The odd cell nearest the wizard, and the odd cells around it.
    float nearest = 1e9f;
    int nx = -1, ny = -1;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            if (!odd[static_cast<std::size_t>(cy * columns + cx)]) continue;
            const float d = std::hypot(seen_.viewX(cx * kCell), seen_.viewY(cy * kCell) - kFeetY);
            if (d < nearest) {
                nearest = d;
                nx = cx;
                ny = cy;
            }
        }
    if (nx < 0) return false;
    int count = 0;
    float sx = 0.0f, sy = 0.0f;
    int left = columns, right = -1, top = rows, bottom = -1;
    for (int cy = std::max(0, ny - 4); cy <= std::min(rows - 1, ny + 4); ++cy)
        for (int cx = std::max(0, nx - 4); cx <= std::min(columns - 1, nx + 4); ++cx) {
            if (!odd[static_cast<std::size_t>(cy * columns + cx)]) continue;
            ++count;
            sx += seen_.viewX(cx * kCell + kCell / 2);
            sy += seen_.viewY(cy * kCell + kCell / 2);
            left = std::min(left, cx);
            right = std::max(right, cx);
            top = std::min(top, cy);
            bottom = std::max(bottom, cy);
        }
    if (count < minimumCells) return false;
    // Something standing up shows about as tall as it is wide; a patch of
    // odd ground seen at a slant is much wider than tall.
    if (upright && (bottom - top + 1) * 2 < right - left + 1) return false;
    bestX = sx / static_cast<float>(count);
    bestY = sy / static_cast<float>(count);
    return true;
}

bool NewPlayerBot::findTrailAhead(float& x, float& y, int& pixels) const {
    pixels = 0;
    bool found = false;
    float lastX = 0.0f;
    int gap = 0;
    for (int py = seen_.height() - 2; py >= seen_.pixelY(0.45f); py -= 2) {
        int n = 0;
        float sx = 0.0f;
        for (int px = seen_.pixelX(-0.9f); px <= seen_.pixelX(0.9f); px += 2) {
            const float vx = seen_.viewX(px), vy = seen_.viewY(py);
            if (masked(vx, vy) || !trailColour(seen_.at(px, py))) continue;
            ++n;
            sx += vx;
        }
        if (n < 2) {
            if (found && ++gap > 10) break;
            continue;
        }
        const float mx = sx / static_cast<float>(n);
        if (found && std::fabs(mx - lastX) > 0.35f) {
            if (++gap > 10) break;
            continue;
        }
        found = true;
        gap = 0;
        lastX = mx;
        x = mx;
        y = seen_.viewY(py);
        pixels += n;
    }
    return found;
}

int NewPlayerBot::farTrailPixels() const {
    const FrameView::Blob far =
        seen_.find([&](const Rgb& c, float x, float y) { return !masked(x, y) && trailColour(c); }, -0.3f, -0.05f, 0.3f,
                   0.45f, 2);
    return far.count;
}

void NewPlayerBot::startWorld() {
    // Play starts (again): the view low over the ground, then a look all around.
    phase_ = Phase::World;
    yaw_ = 0.0f;
    scanStep_ = 0;
    scanBest_ = 0;
    scanAhead_ = false;
    walkOnNext_ = false;
    census_.clear();
    progressX_ = progressY_ = 0.0f;
    trail_ = kTrailLooks[current_.world];
    lastHealth_ = health_;
    setPitch(9.0f);
}

void NewPlayerBot::playWorld() {
    const bool noControl = watchControl();
    if (phase_ == Phase::EnterWorld) {
        if (!noControl && townSkyKnown_ && skyColour().distance(townSky_) < 16) {
            // The town's sky: a pad that was not the one sent the wizard back.
            phase_ = Phase::Town;
            searchTurns_ = 0;
            looseLook_ = false;
            turnedToPad_ = false;
            setPitch(12.0f);
        } else if (!noControl) {
            startWorld();
        } else if (gameTime - startTime_ > worldTimeLimit) {
            giveUp("world " + std::to_string(current_.world) + " took longer than the limit");
            finishWorld(false);
        }
        return;
    }
    if (noControl) {
        if (!sawFlight_) return;
        if (sawDark_) {
            ++deaths;
            ++current_.deaths;
            phase_ = Phase::EnterWorld;
        } else {
            // A flight straight after play, with no dark death screen: home.
            finishWorld(true);
            phase_ = Phase::EnterTown;
        }
        sawDark_ = sawFlight_ = false;
        return;
    }
    if (gameTime - startTime_ > worldTimeLimit) {
        giveUp("world " + std::to_string(current_.world) + " took longer than the limit");
        finishWorld(false);
        return;
    }
    if (trace && frame_ % 300 == 0) printTrace("world");
    if (busy() || frame_ - lastClickFrame_ < 3) return;
    if (scanStep_ < kScanSteps) {
        lookAround();
        return;
    }
    if (walkOnNext_) {
        walkOnNext_ = false;
        click(0.0f, 0.2f);
        return;
    }
    if (!worldShown_) {
        worldShown_ = true;
        if (onMoment) onMoment("world", seen_);
    }
    if (fight()) return;
    if (frame_ % 30 == 0 && !hurt()) learnColours(0.6f);
    followTrail();
}

bool NewPlayerBot::fight() {
    const bool hurt = this->hurt();
    float mx = 0.0f, my = 0.0f;
    // Unhurt, only something standing up in front counts: cracks and stones
    // on the ground nearby are odd colours too.
    const bool seen = hurt ? findMonster(0.9f, 3, false, mx, my) : findMonster(0.5f, 6, true, mx, my) && my > kFeetY;
    if (seen) {
        if (frame_ - lastAttackFrame_ >= 30) {
            if (trace) std::printf("%7.1f s  strikes at (%.2f, %.2f)%s\n", gameTime, mx, my, hurt ? ", hurt" : "");
            click(mx, my);
            lastAttackFrame_ = frame_;
            if (!fightShown_) {
                fightShown_ = true;
                if (onMoment) onMoment("fight", seen_);
            }
        }
        return true;
    }
    if (hurt && frame_ - lastAttackFrame_ > 60) {
        // Hurt by something out of sight: look around for it.
        lastAttackFrame_ = frame_;
        turn(60.0f);
        return true;
    }
    return false;
}

int NewPlayerBot::landmarkPixels(float& x, float& y) const {
    if (current_.world != 4) return 0;
    const FrameView::Blob stones =
        seen_.find([&](const Rgb& c, float px, float py) { return !masked(px, py) && bloodStone(c); }, -0.9f, -0.72f,
                   0.9f, 0.6f, 2);
    x = stones.x;
    y = stones.y;
    return stones.count;
}

void NewPlayerBot::followTrail() {
    if (frame_ - lastTrailFrame_ < 40) return;
    lastTrailFrame_ = frame_;
    // The boss's ring of stones in sight: walk to it, whatever the road does.
    float lx = 0.0f, ly = 0.0f;
    if (landmarkPixels(lx, ly) >= 6) {
        if (std::fabs(lx) > 0.3f) {
            turn(static_cast<float>(-std::atan(lx) * 180.0 / M_PI) * 0.8f);
            return;
        }
        trailHeading_ = yaw_;
        if (trace) std::printf("%7.1f s  walks to the red stones at (%.2f, %.2f)\n", gameTime, lx, ly);
        walkToward(lx, std::max(ly, 0.0f));
        return;
    }
    // After a fight the view may face back the way the wizard came: face on first.
    if (std::fabs(wrapDegrees(yaw_ - trailHeading_)) > 100.0f) {
        turn(wrapDegrees(trailHeading_ - yaw_));
        return;
    }
    float tx = 0.0f, ty = 0.0f;
    int pixels = 0;
    if (findTrailAhead(tx, ty, pixels) && pixels > 20 && ty > 0.0f) {
        if (std::fabs(tx) > 0.45f) {
            turn(static_cast<float>(-std::atan(tx) * 180.0 / M_PI) * 0.7f);
            return;
        }
        trailHeading_ = yaw_;
        // The overall direction of the walk: a slowly fading sum of each step's heading.
        const float yawRad = yaw_ * static_cast<float>(M_PI) / 180.0f;
        progressX_ = progressX_ * 0.97f + std::cos(yawRad);
        progressY_ = progressY_ * 0.97f + std::sin(yawRad);
        if (trace) std::printf("%7.1f s  trail ahead at (%.2f, %.2f), %d pixels\n", gameTime, tx, ty, pixels);
        walkToward(tx, ty);
        return;
    }
    // It ends here or bends out of sight: look all around for where it goes on.
    if (trace) std::printf("%7.1f s  looks around for the trail\n", gameTime);
    scanStep_ = 0;
    scanBest_ = 0;
    scanAhead_ = true;
}

void NewPlayerBot::lookAround() {
    // At the start a look all around learns the world's colours too.
    if (!scanAhead_) learnColours(0.0f);
    if (scanStep_ == 0) scanStones_ = 0;
    const int far = farTrailPixels();
    const float back = wrapDegrees(yaw_ - trailHeading_ - 180.0f);
    // The way it came; a sharp bend of the trail may turn nearly as far back.
    // Fire's road turns in hairpins whose next leg lies nearly behind: there
    // only the road straight back is ruled out, and of the rest the way that
    // keeps on in the overall direction of the walk so far counts most.
    const bool hairpins = current_.world == 4;
    const bool behind = scanAhead_ && std::fabs(back) < (hairpins ? 15.0f : 40.0f);
    int score = far;
    if (hairpins && scanAhead_ && std::hypot(progressX_, progressY_) > 1.0f) {
        const float yawRad = yaw_ * static_cast<float>(M_PI) / 180.0f;
        const float along = (std::cos(yawRad) * progressX_ + std::sin(yawRad) * progressY_) /
                            std::hypot(progressX_, progressY_);
        score = static_cast<int>(static_cast<float>(far) * (1.0f + 0.3f * along));
    }
    if (!behind && score > scanBest_) {
        scanBest_ = score;
        scanBestYaw_ = yaw_;
    }
    // The boss's stones seen anywhere round about beat any stretch of road.
    float lx = 0.0f, ly = 0.0f;
    const int stones = landmarkPixels(lx, ly);
    if (stones > scanStones_) {
        scanStones_ = stones;
        scanStonesYaw_ = yaw_ - static_cast<float>(std::atan(lx) * 180.0 / M_PI);
    }
    if (++scanStep_ < kScanSteps) {
        turn(360.0f / kScanSteps);
        return;
    }
    if (scanStones_ >= 6) {
        turn(wrapDegrees(scanStonesYaw_ - yaw_));
        trailHeading_ = scanStonesYaw_;
        return;
    }
    if (scanBest_ >= 30) {
        turn(wrapDegrees(scanBestYaw_ - yaw_));
        trailHeading_ = scanBestYaw_;
        return;
    }
    // Nothing on ahead but the way back: go on the way it went a little.
    turn(wrapDegrees(trailHeading_ - yaw_));
    walkOnNext_ = true;
}

// ---- the quit -----------------------------------------------------------------

void NewPlayerBot::playQuit() {
    if (frame_ - lastClickFrame_ < 30) return;
    ++quitStep_;
    if (quitStep_ == 1) {
        pressKey(DIK_ESCAPE);  // the pause menu
    } else if (quitStep_ < 60) {
        if (quitStep_ % 20 == 10) {
            click(0.0f, -0.1f);  // "Quit"
            quitClicked = true;
        }
    } else {
        phase_ = Phase::Done;
    }
}

void NewPlayerBot::printTrace(const char* doing) const {
    std::printf("%7.1f s  %s %d  health %.2f  yaw %.0f  trail %d %d %d  clicks %d  deaths %d\n", gameTime, doing,
                current_.world, health_, yaw_, trail_.r, trail_.g, trail_.b, clicks, deaths);
    std::fflush(stdout);
}
