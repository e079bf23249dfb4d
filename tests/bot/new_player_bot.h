// SPDX-License-Identifier: GPL-3.0-or-later
// A second bot that plays as a new player does: it sees only the frames the
// game shows (read from the headless backend's colour buffer), the cursor it
// moves itself and the keys it presses. It reads nothing of the game: no
// mode, no positions, no camera, no monster list. It drives the same
// scripted devices as Bot: relative mouse motion, the two buttons, keys.
//
// What it knows is what a player knows after a look at the screen and the
// controls: a count of mouse motion moves the cursor one pixel, the cursor
// stops at the screen's edges (so a long push into a corner tells where it
// is), the edge bands turn and tilt the view, the wizard stands in the
// middle of the view, the health bar is the red one on the left, Return
// refills it, the colour of each world's pad in the town and how each
// world's trail looks. It tracks its own cursor and the view's turn by
// counting its own motion.
//
// From the title it clicks "Play", walks in the town to the pad of the next
// world of its plan (turning until it sees the pad's colour, then clicking
// on its nearest part), and in a world looks all around, then follows the
// trail ahead, looking all around again where it ends or bends out of
// sight, and strikes at whatever odd-coloured thing stands up close in
// front or hurts it. A death (the picture stays black before the next
// flight) starts the world again; a flight with no darkness before it is
// the way home, a win. After the plan it quits through the pause menu.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "bot/colour_census.h"
#include "bot/frame_view.h"

namespace platform {
class HeadlessBackend;
struct Window;
}  // namespace platform

class NewPlayerBot {
public:
    // Plays the worlds in the given order (1 earth, 2 water, 3 wind, 4 fire).
    // Neither the backend nor the window is owned.
    NewPlayerBot(platform::HeadlessBackend& backend, platform::Window* window, std::vector<int> worlds);

    // Looks at the frame just shown and sets the devices for the next one.
    // Call once per pass of the main loop (the backend's pump hook).
    void step();

    // Game seconds the bot allows a world (all its attempts) and one walk in
    // the town before it gives up (it then ends the game with F12).
    float worldTimeLimit = 900.0f;
    float hubTimeLimit = 300.0f;
    // Prints what it sees every 5 s of game time.
    bool trace = false;
    // Called with the frame at moments worth a picture: "town", "world"
    // (the first look in a world), "fight" (the first attack of a world).
    std::function<void(const std::string& moment, const FrameView& frame)> onMoment;

    struct WorldReport {
        int world = 0;
        float gameSeconds = 0.0f;  // from its pad in the town until home again, or until it gave up
        int clicks = 0;            // the walk to its pad included
        int deaths = 0;
        bool won = false;
    };
    std::vector<WorldReport> reports;
    int clicks = 0;  // every click of the run, menus included
    int deaths = 0;
    float gameTime = 0.0f;
    std::string failure;  // why the bot gave up, or empty
    bool quitClicked = false;
    // The world the bot believes it is in (0 the town), for the caller's log.
    int world() const { return phase_ == Phase::World || phase_ == Phase::EnterWorld ? current_.world : 0; }

private:
    enum class Phase { Title, EnterTown, Town, EnterWorld, World, Quit, Done };
    // The cursor held at one place for some frames (a turn in a band).
    struct Hold {
        float x, y;
        int frames;
    };

    void resetDevices();
    void moveCursor(float x, float y);
    void click(float x, float y, bool left = true);
    // A click on the ground on the way to a point of the screen, not too
    // far, and in the town not across another pad.
    void walkToward(float x, float y);
    bool crossesOtherPad(float x, float y) const;
    // The mean colour along the top of the view, mostly sky.
    Rgb skyColour() const;
    void pressKey(unsigned key);
    void giveUp(const std::string& why);
    // Turns the view by degrees (positive to the left) with the edge bands.
    void turn(float degrees);
    // Lowers the view to the horizon, then raises it by degrees.
    void setPitch(float degrees);
    bool busy() const { return !holds_.empty() || frame_ - lastHoldFrame_ < 3; }
    int nextWorld() const;
    void finishWorld(bool won);

    void playTitle();
    void playTown();
    void playWorld();
    void startWorld();
    // Strikes at a monster close in front, or turns to look for one that
    // hurts; true when it did either.
    bool fight();
    bool hurt() const { return frame_ - hurtFrame_ < 90; }  // a blow in the last 1.5 s
    void followTrail();
    void playQuit();
    // Watches for the end of play: darkness, then a flight (a death) or a
    // flight alone (home). Returns true while the bot has no control.
    bool watchControl();

    // Looking at the frame.
    bool padColour(const Rgb& c) const;
    bool trailColour(const Rgb& c) const;
    bool masked(float x, float y) const;  // the wizard, the cursor, the bars
    void learnColours(float keepAway);
    // The nearest clump of rarely seen colours within reach of the wizard
    // (upright: standing up from the ground), or false.
    bool findMonster(float reach, int minimumCells, bool upright, float& x, float& y) const;
    // The farthest point of the trail ahead that joins the trail nearer by.
    bool findTrailAhead(float& x, float& y, int& pixels) const;
    int farTrailPixels() const;
    // Fire's ring of blood-red stones round its boss: the pixels in view and
    // their middle, or 0 in the other worlds.
    int landmarkPixels(float& x, float& y) const;
    // One step of a look all around for the way the trail leads (after the
    // start, not back the way it came), then a turn to the best.
    void lookAround();
    void printTrace(const char* doing) const;

    platform::HeadlessBackend& backend_;
    platform::Window* window_;
    std::vector<int> worlds_;
    std::vector<int> won_;
    FrameView seen_;
    Phase phase_ = Phase::Title;
    int lastSwap_ = -1;
    int frame_ = 0;

    // The cursor and the view as the bot's own motion left them.
    float cursorX_ = 0.0f, cursorY_ = 0.0f;
    bool cursorMoved_ = false;
    float yaw_ = 0.0f;    // degrees turned since the world's start, left positive
    float pitch_ = 0.0f;  // degrees above the horizon's limit, once set
    std::deque<Hold> holds_;
    int lastHoldFrame_ = -1000;
    int lastClickFrame_ = -1000;

    // Title.
    int titleClicks_ = 0;
    // Control: the health bar, darkness, flights.
    float health_ = -1.0f;
    float lastHealth_ = 1.0f;
    int hurtFrame_ = -1000;
    int noControlFrames_ = 0;
    int darkFrames_ = 0;
    bool sawDark_ = false;
    bool sawFlight_ = false;
    // Town and world.
    int searchTurns_ = 0;
    bool turnedToPad_ = false;
    bool looseLook_ = false;  // pale hints of the pad's colour count too
    float startTime_ = 0.0f;
    float walkStart_ = 0.0f;
    WorldReport current_;
    bool worldShown_ = false;
    bool fightShown_ = false;
    bool townShown_ = false;
    Rgb townSky_;  // seen at the first look at the town
    bool townSkyKnown_ = false;
    ColourCensus census_;
    Rgb trail_;
    float trailHeading_ = 0.0f;
    int scanStep_ = 0;
    bool scanAhead_ = false;
    bool walkOnNext_ = false;
    int scanBest_ = 0;
    float scanBestYaw_ = 0.0f;
    int scanStones_ = 0;
    float progressX_ = 0.0f, progressY_ = 0.0f;  // the walk's overall heading, unnormalised
    float scanStonesYaw_ = 0.0f;
    int lastAttackFrame_ = -1000;
    int lastTrailFrame_ = -1000;
    int quitStep_ = 0;
};
