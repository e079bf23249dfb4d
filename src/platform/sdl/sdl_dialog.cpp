// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up dialog in a borderless SDL window of its own: the background
// picture with the picture buttons over it. Checked buttons show a lit frame
// (the push-like look), a held button is drawn darker.
#include <SDL.h>

#include <vector>

#include "platform/image.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {

namespace {

// Returns null for a missing or empty image and when SDL can't create the texture; render() then
// draws only the control's checked and pressed marks. The caller owns the result.
SDL_Texture* textureOf(SDL_Renderer* r, const Image* image) {
    if (!image || image->width <= 0) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
    // The last argument is the length of a row in bytes, four per RGBA pixel: an image 100 pixels
    // wide has rows of 400.
    if (t) SDL_UpdateTexture(t, nullptr, image->rgba.data(), image->width * 4);
    return t;
}

// Nests one-pixel outlines inwards, so the frame never grows past rect: at thickness 2, a 100 by
// 40 rect at 10,10 gets a second outline of 98 by 38 at 11,11.
void drawFrame(SDL_Renderer* r, const SDL_Rect& rect, int thickness) {
    for (int i = 0; i < thickness; ++i) {
        SDL_Rect f{rect.x + i, rect.y + i, rect.w - 2 * i, rect.h - 2 * i};
        SDL_RenderDrawRect(r, &f);
    }
}

// textures runs parallel to dialog->controls, index for index. Controls are painted in list order,
// so a later one covers an earlier one where they overlap.
void render(SDL_Renderer* r, Dialog* dialog, const std::vector<SDL_Texture*>& textures) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (std::size_t i = 0; i < dialog->controls.size(); ++i) {
        const DialogControlState& c = dialog->controls[i];
        SDL_Rect rect;
        dialog->pixelRect(c.control, rect.x, rect.y, rect.w, rect.h);
        if (textures[i]) {
            if (c.control.kind == ControlKind::Picture) {
                // A picture keeps its real size.
                SDL_QueryTexture(textures[i], nullptr, nullptr, &rect.w, &rect.h);
                SDL_RenderCopy(r, textures[i], nullptr, &rect);
                continue;
            }
            // Buttons show their face centred in the control.
            int tw, th;
            SDL_QueryTexture(textures[i], nullptr, nullptr, &tw, &th);
            // An 80 by 30 face in a 100 by 40 control starts 10 pixels in and 5 down. A face
            // larger than its control gets a negative offset and overhangs on both sides.
            SDL_Rect face{rect.x + (rect.w - tw) / 2, rect.y + (rect.h - th) / 2, tw, th};
            SDL_RenderCopy(r, textures[i], nullptr, &face);
            // The marks below cover the face as drawn; without a texture they fill the control's
            // own rectangle.
            rect = face;
        }
        // Without blending, the fills below would ignore their alpha and hide the face.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        if (c.checked) {
            SDL_SetRenderDrawColor(r, 255, 220, 120, 70);
            SDL_RenderFillRect(r, &rect);
            SDL_SetRenderDrawColor(r, 255, 215, 110, 255);
            drawFrame(r, rect, 2);
        }
        if (c.pressed) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 110);
            SDL_RenderFillRect(r, &rect);
        }
    }
    SDL_RenderPresent(r);
}

}  // namespace

// Blocks until the dialog has ended. False means that no window could be shown; true says nothing
// of how the dialog was answered.
bool SdlBackend::runDialog(Dialog* dialog) {
    if (!videoReady()) return false;
    SDL_Window* w = SDL_CreateWindow(dialog->dialogTemplate->title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, dialog->pixelWidth(), dialog->pixelHeight(),
                                     SDL_WINDOW_BORDERLESS);
    if (!w) return false;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        SDL_DestroyWindow(w);
        return false;
    }
    const int iconId = dialog->dialogTemplate->iconId;
    if (const Image* icon = iconId ? loadIconResource(iconId) : nullptr) {
        // The surface borrows the icon's pixels and SDL keeps its own copy for the window, so the
        // surface can be freed at once.
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon->rgba.data()),
                                                                icon->width, icon->height, 32, icon->width * 4,
                                                                SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(w, s);
            SDL_FreeSurface(s);
        }
    }
    std::vector<SDL_Texture*> textures;
    // Null textures are stored too, to keep the indices matched with the controls.
    for (auto& c : dialog->controls) textures.push_back(textureOf(r, c.image));
    SDL_RaiseWindow(w);

    DialogControlState* held = nullptr;
    bool dirty = true;
    while (!dialog->ended) {
        if (dirty) render(r, dialog, textures);
        dirty = false;
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 100)) {
            dirty = true;  // redraw now and then: the window may have been uncovered
            continue;
        }
        dirty = true;
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                held = dialog->hit(e.button.x, e.button.y);
                if (held) held->pressed = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && held) {
                held->pressed = false;
                // The id is copied and held cleared before the click is handled, so the loop keeps
                // no pointer to the control across that call.
                int id = held->control.id;
                // A click counts only when the release lands on the control that was pressed;
                // dragging off it cancels.
                bool inside = dialog->hit(e.button.x, e.button.y) == held;
                held = nullptr;
                if (inside) clickDialogControl(dialog, id);
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) cancelDialog(dialog);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) cancelDialog(dialog);
            break;
        case SDL_QUIT:  // Ctrl-C or SIGTERM (closing the window is not a quit here)
            interruptDialog(dialog);
            break;
        default:
            dirty = false;
            break;
        }
    }
    // Textures belong to the renderer and the renderer to the window, so they go in that order.
    for (SDL_Texture* t : textures)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    // Nothing of the dialog's may reach the game window's queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return true;
}

}  // namespace platform
