// SPDX-License-Identifier: GPL-3.0-or-later
// Everything that stands in a world: a tree node with a position, a
// collision sphere and kind bits, and the three walks a level runs over its
// world's tree every frame (animation, collision, drawing).
#pragma once

#include <cstdint>

#include "math/vector3.h"
#include "scene/node.h"

class Camera;

// Kind bits: each constructor of an object's class chain adds its own, so
// the flags name every class the object belongs to.
constexpr std::int32_t KIND_CREATURE = 0x1;
constexpr std::int32_t KIND_WIZARD = 0x2;
constexpr std::int32_t KIND_TERRAIN = 0x4;
constexpr std::int32_t KIND_ENEMY = 0x8;
constexpr std::int32_t KIND_ROCK_MONSTER = 0x10;
constexpr std::int32_t KIND_RIPPER = 0x20;
constexpr std::int32_t KIND_SAND_STORM = 0x40;
constexpr std::int32_t KIND_PHOENIX = 0x80;
constexpr std::int32_t KIND_TRIGGER = 0x400;

class SceneObject : public Node {
public:
    SceneObject();
    // Detaches the object and destroys its subtree (Node).
    ~SceneObject() override;

    // Advances the object by deltaTime seconds, once a frame from
    // animateTree; by default nothing moves.
    virtual void animate(float deltaTime);
    // Draws the object, once a frame from renderTree, on the model-view
    // matrix its parent's render left; by default nothing shows.
    virtual void render(Camera* camera);
    // Called with an object whose sphere overlaps this one's. The same pair
    // may be reported several times a frame, so handlers must be repeatable.
    // By default a contact is ignored.
    virtual void onCollision(SceneObject* other);
    // Looks for contacts, once a frame from checkCollisionsTree: by default
    // against the whole tree from its root.
    virtual void checkCollisions();
    // Spare slots: empty, and nothing calls them (ModelObject's B is empty too).
    virtual void reservedHookA();
    virtual void reservedHookB();

    // Every node these walks reach must be a SceneObject. They visit this
    // object, its subtree, then its later siblings with theirs.

    // Draws each object inside a matrix push/pop that also encloses its
    // children: children inherit what the parent's render left on the
    // model-view matrix, siblings do not.
    void renderTree(Camera* camera);
    // Animates each object; one marked isDead is destroyed, with its
    // subtree, once its children and later siblings have been walked.
    void animateTree(float deltaTime);
    void checkCollisionsTree();
    // Tests this object's sphere against node and everything after it in
    // walk order; spheres that just touch collide, an object never collides
    // with itself. A contact goes to onCollision and is handed on to this
    // object's first child and next sibling, each of which reports it too
    // when its own sphere touches that node and hands it on in turn.
    void collideWithTree(SceneObject* node);
    SceneObject* findRoot();

    std::int32_t kindFlags;
    Vector3 position;   // centre of the collision sphere
    Vector3 direction;  // movement direction; creatures keep a unit heading here
    float radius;
    bool isDead;  // destroy at the next animation walk

protected:
    bool touches(const SceneObject* node) const;
    void handOn(SceneObject* node);
    void receiveContact(SceneObject* node);
    SceneObject* firstChildObject() const { return static_cast<SceneObject*>(firstChild); }
    SceneObject* nextSiblingObject() const { return static_cast<SceneObject*>(nextSibling); }
};
