#include "scene/scene_object.h"

#include <GL/gl.h>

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
    glPushMatrix();
    render(camera);
    if (hasChild()) {
        firstChildObject()->renderTree(camera);
    }
    glPopMatrix();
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

void SceneObject::collideWithTree(SceneObject* node) {
    const float d = (node->position - position).length();
    if (d <= node->radius + radius && node != this) {
        onCollision(node);
        if (hasChild()) {
            firstChildObject()->collideWithTree(node);
        }
        if (hasParent() && !isLastChild()) {
            nextSiblingObject()->collideWithTree(node);
        }
    }
    if (node->hasChild()) {
        collideWithTree(static_cast<SceneObject*>(node->firstChild));
    }
    if (node->hasParent() && !node->isLastChild()) {
        collideWithTree(static_cast<SceneObject*>(node->nextSibling));
    }
}

SceneObject* SceneObject::findRoot() {
    Node* n = this;
    while (n->parent != nullptr) {
        n = n->parent;
    }
    return static_cast<SceneObject*>(n);
}
