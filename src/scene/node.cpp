// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/node.h"

Node::Node() : parent(nullptr), firstChild(nullptr), prevSibling(this), nextSibling(this) {}

Node::~Node() {
    detach();
    // Each child's destructor detaches it, which moves firstChild on to the
    // next child, or to null after the last one.
    while (firstChild != nullptr) {
        delete firstChild;
    }
}

void Node::attachTo(Node* newParent) {
    if (parent != nullptr) {
        detach();
    }
    if (newParent == nullptr) {
        return;
    }
    parent = newParent;
    Node* first = newParent->firstChild;
    if (first == nullptr) {
        newParent->firstChild = this;
        return;
    }
    // Insert just before the first child, which makes this the last one.
    Node* last = first->prevSibling;
    prevSibling = last;
    nextSibling = first;
    last->nextSibling = this;
    first->prevSibling = this;
}

void Node::addChild(Node* child) { child->attachTo(this); }

void Node::detach() {
    if (parent != nullptr && parent->firstChild == this) {
        parent->firstChild = (nextSibling == this) ? nullptr : nextSibling;
    }
    prevSibling->nextSibling = nextSibling;
    nextSibling->prevSibling = prevSibling;
    prevSibling = this;
    nextSibling = this;
    parent = nullptr;
}
