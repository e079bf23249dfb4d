// SPDX-License-Identifier: GPL-3.0-or-later
// One playable world: a heightmap terrain that is the root of the world's
// object tree, the creatures and triggers below it, the world's fog and sky
// colour, its music and ambient sound, and the rules that run while the
// wizard is in it. The Game makes the five levels once and keeps them for
// the whole run; a level builds its world when it first becomes current
// (enter) and releases it when the wizard dies in it or the Game ends
// (leave). A level is never attached to a tree itself.
//
// What a level does not do: it owns neither the wizard, the camera nor the
// sound system (the Game does, and sets them once, right after making the
// levels); it moves the camera only during its opening flight; it makes no
// checks on the files it reads (missing pictures leave empty textures,
// a missing sound ends the program through the sound system).
#pragma once

#include <cstdint>

#include "math/vector3.h"
#include "scene/node.h"
#include "scene/trigger_listener.h"
#include "worlds/world_values.h"

class Camera;
class Creature;
class SceneObject;
class Sound;
class SoundSystem;
class Terrain;
class Trigger;
class Wizard;

// Trigger ids of the levels.
enum : std::int32_t {
    TRIGGER_INTRO = 1,  // every world: covers it whole and drives the opening flight
    TRIGGER_EARTH = 2,  // the town's symbols
    TRIGGER_WIND = 3,
    TRIGGER_WATER = 4,
    TRIGGER_FIRE = 5,
};

// A click turned into a ray from the camera's eye.
struct PickRay {
    Vector3 origin;
    Vector3 direction;   // any length but 0
    bool primaryButton;  // left button: attack; right: follow
};

class PlayFeedback;

class Level : public Node, public TriggerListener {
public:
    // Not loaded, no monsters, boss index 0, every pointer null, frame time 0.
    Level();
    // Releases only what the constructor made. The Game leaves a loaded level
    // before destroying it, and destroys the wizard before the levels: no
    // level destructor may touch the wizard.
    ~Level() override;

    // Drawn after the object tree, with fog on. Nothing by default.
    virtual void drawExtras();
    // Once a tick, after the collision walk. Nothing by default.
    virtual void onTick();
    // A trigger whose listener is this level reports the wizard touching it,
    // from inside the collision walk of tick: it may detach that trigger
    // (and the town may leave), but must delete nothing of the tree walked.
    void onTrigger(Trigger* trigger) override;
    // Builds the world: terrain, wizard start, camera, triggers, monsters,
    // sounds. Called by enter only.
    virtual void loadWorld() = 0;
    // Releases what loadWorld made, as far as the world's rules allow.
    virtual void unloadWorld() = 0;

    void setWizard(Wizard* newWizard) { wizard = newWizard; }
    Wizard* getWizard() const { return wizard; }
    void setCamera(Camera* newCamera) { camera = newCamera; }
    Camera* getCamera() const { return camera; }
    void setSoundSystem(SoundSystem* newSoundSystem) { soundSystem = newSoundSystem; }
    bool isLoaded() const { return loaded; }

    // Called by the Game each frame while this level is current and not
    // loaded. Sets MODE_LOADING; the first entry of the whole run stops
    // there (the front end shows its loading picture for one frame). Any
    // other entry builds the world at once, leaves MODE_CINEMATIC for the
    // opening flight and hangs the wizard below the new terrain. When the
    // build throws (a missing sound file), what it made is released and the
    // level stays unloaded.
    void enter();
    // unloadWorld, then not loaded.
    void leave();
    // Sky colour, collision walk (triggers fire here), onTick, and the boss
    // check: once the boss's death timer has run out the wizard is sent to
    // the town (world 0) and this world's ambient loop stops; the level
    // stays loaded. Only while loaded.
    void tick();
    // Animation walk with the frame's seconds (0 while paused); monsters
    // whose death timer is below 0 are detached (they stay in monsters
    // until unloadWorld). Only while loaded.
    void update(float seconds);
    // Linear fog from 0.5 to 0.8 of the view distance, the object tree, then
    // drawExtras; the sky colour again, for the death screen, whose frames
    // draw without a tick. Only while loaded; the camera has been placed.
    void draw();
    // Marches a probe from the ray's origin in steps of 0.1, up to the view
    // distance, and turns the first thing it reaches into an order for the
    // wizard: walk to the ground one step past the hit, or attack (left
    // button) / follow (right button) a monster. Nothing for a dead wizard,
    // a ray that reaches nothing, or a level not loaded (the Game reads a
    // click before it enters a world that has just become current). The
    // feedback is told of the order, or of a ray that reached nothing.
    void pick(PickRay ray);
    // The probe test of pick: node, then its first child's test, else its
    // next sibling's (world trees have childless objects below the
    // terrain). The terrain counts once armed and the probe is at or below
    // the ground within r; triggers and the wizard never count.
    SceneObject* findHit(SceneObject* node, const Vector3& point, float r, bool armed);

    // Set by the first entry of the run, for every level; never cleared by
    // the game (tests clear it to replay a first entry).
    static bool firstEntrySeen;

    bool loaded;
    std::int32_t monsterCount;
    std::int32_t bossIndex;
    Terrain* terrain;          // owned
    Wizard* wizard;            // not owned
    Camera* camera;            // not owned
    SoundSystem* soundSystem;  // not owned
    Sound* ambientSound;       // 3D, or null; owned
    Sound* music;              // owned
    Sound* secondMusic;        // loaded and kept, never played; owned
    Creature** monsters;       // monsterCount pointers, each also a child of terrain (until detached)
    float frameTime;           // seconds of the last update
    // Click markers, the boss's mark and the sounds of blows and refused
    // orders; loaded with the world. Owned.
    PlayFeedback* feedback;

protected:
    // Steps of the world build that every loadWorld follows, in this order.
    // Terrain of the world's files, scale, fog colour and view distance.
    void buildTerrain(const worlds::WorldValues& values);
    // Wizard at the start (on the ground) with its heading.
    void placeWizard(const worlds::WorldValues& values);
    // Camera yaw, pitch and distance of the opening flight.
    void placeCamera(const worlds::WorldValues& values);
    // The opening trigger over the whole world; kept in introTrigger.
    void addIntroTrigger();
    // The world's monsters of one kind, random headings, at their points
    // (made for the four monster kinds in level.cpp).
    template <class Monster>
    void addMonsters(const worlds::WorldValues& values);
    // Music (played for ever), second music, and the ambient sound when the
    // world has one (ambientFile not null; started at once when asked).
    void loadSounds(const char* musicFile, const char* secondMusicFile, const char* ambientFile, bool startAmbient);
    // The element worlds' unloadWorld, in its order: wizard detached,
    // monsters detached and deleted, music, terrain with what hangs below
    // it, the opening trigger if a flight detached it, ambient sound and
    // the monster array.
    void releaseElementWorld();
    // The end of every opening flight: play mode, trigger detached (it is
    // deleted with the world, never inside the walk that reported it).
    void endFlight(Trigger* trigger);
    // The fog colour as the clear colour: the next frame's sky.
    void setSkyColour();

    Trigger* introTrigger;  // the opening trigger of the current world; owned once detached
};
