// SPDX-License-Identifier: GPL-3.0-or-later
// Intrusive tree links shared by scene objects, path nodes, levels and menu
// buttons. Children of one parent form a closed ring through nextSibling and
// prevSibling; the parent's firstChild is in that ring and its prevSibling
// is the last child. A parent owns its children: destroying a node destroys
// its whole subtree.
#pragma once

class Node {
public:
    Node();
    // Detaches this node, then destroys its children first to last, each
    // with its own subtree.
    virtual ~Node();

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Makes this node the last child of newParent, detaching it from its
    // former parent first; its own children move with it. A null parent
    // just detaches. Attaching a node below itself is not allowed.
    void attachTo(Node* newParent);
    void addChild(Node* child);
    // Unlinks this node from its parent and siblings; its children stay.
    void detach();

    bool hasParent() const { return parent != nullptr; }
    bool hasChild() const { return firstChild != nullptr; }
    bool isFirstChild() const { return parent != nullptr && parent->firstChild == this; }
    bool isLastChild() const { return parent != nullptr && parent->firstChild->prevSibling == this; }

    // The visiting order every tree walk of the game uses: this node, then
    // its first child's walk, then (when this node has a parent and is not
    // the last child) its next sibling's walk. Started at a root it covers
    // the whole tree; started lower it covers the subtree and the later
    // siblings with theirs, never earlier siblings or ancestors.
    template <typename Visit>
    void walk(Visit&& visit) {
        visit(this);
        if (hasChild()) {
            firstChild->walk(visit);
        }
        if (hasParent() && !isLastChild()) {
            nextSibling->walk(visit);
        }
    }

    Node* parent;
    Node* firstChild;
    Node* prevSibling;
    Node* nextSibling;
};
