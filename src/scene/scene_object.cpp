// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/scene_object.h"
#include "render/renderer.h"


SceneObject::SceneObject()
    : kindFlags(0), position(0.0f, 0.0f, 0.0f), direction(0.0f, 0.0f, 0.0f), radius(0.0f), isDead(false) {}

SceneObject::~SceneObject() {}

void SceneObject::animate(float) {}

void SceneObject::render(Camera*) {}

void SceneObject::onCollision(SceneObject*) {}

void SceneObject::checkCollisions() { collideWithTree(findRoot()); }

void SceneObject::reservedHookA() {}

void SceneObject::reservedHookB() {}

void SceneObject::renderTree(Camera* camera) {
    render::Renderer& r = render::Renderer::current();
    r.pushMatrix();
    render(camera);
    if (hasChild()) {
        firstChildObject()->renderTree(camera);
    }
    r.popMatrix();
    if (hasParent() && !isLastChild()) {
        nextSiblingObject()->renderTree(camera);
    }
}

void SceneObject::animateTree(float deltaTime) {
    animate(deltaTime);
    if (hasChild()) {
        firstChildObject()->animateTree(deltaTime);
    }
    if (hasParent() && !isLastChild()) {
        nextSiblingObject()->animateTree(deltaTime);
    }
    if (isDead) {
        delete this;  // detaches and destroys the subtree; nothing follows
    }
}

void SceneObject::checkCollisionsTree() {
    checkCollisions();
    if (hasChild()) {
        firstChildObject()->checkCollisionsTree();
    }
    if (hasParent() && !isLastChild()) {
        nextSiblingObject()->checkCollisionsTree();
    }
}

bool SceneObject::touches(const SceneObject* node) const {
    // Spheres that just touch count; nothing touches itself.
    const float d = (node->position - position).length();
    return d <= node->radius + radius && node != this;
}

void SceneObject::collideWithTree(SceneObject* node) {
    if (touches(node)) {
        onCollision(node);
        handOn(node);
    }
    if (node->hasChild()) {
        collideWithTree(static_cast<SceneObject*>(node->firstChild));
    }
    if (node->hasParent() && !node->isLastChild()) {
        collideWithTree(static_cast<SceneObject*>(node->nextSibling));
    }
}

void SceneObject::handOn(SceneObject* node) {
    if (hasChild()) {
        firstChildObject()->receiveContact(node);
    }
    if (hasParent() && !isLastChild()) {
        nextSiblingObject()->receiveContact(node);
    }
}

void SceneObject::receiveContact(SceneObject* node) {
    // Only the node handed on is tested here: the nodes after it are met in
    // this object's own walk. Letting every handed-on test walk on (and hand
    // on again) multiplies the reports combinatorially: ten monsters
    // crowding the wizard made over half a million calls a frame.
    if (touches(node)) {
        onCollision(node);
        handOn(node);
    }
}

SceneObject* SceneObject::findRoot() {
    Node* n = this;
    while (n->parent != nullptr) {
        n = n->parent;
    }
    return static_cast<SceneObject*>(n);
}
