#pragma once

#include "core/workspace.h"

namespace tarvelin {
// Tests and benchmarks of the drawing methods set the layers up where no
// paste would: straight into the state, the holders and the areas.
struct WorkspaceProbe
{
    struct Parts
    {
        PictureHolder &ImageSize, &ShadowSize, &BoxSize, &JSDSize;
        PictureArea &ImageSource, &ShadowSource, &BoxSource, &JSDSource, &WorkImage;
    };
    static WorkspaceState &state(Workspace &w) { return w.m_state; }
    static Parts parts(Workspace &w)
    {
        return {w.m_imageSize,   w.m_shadowSize,   w.m_boxSize,   w.m_jsdSize,  w.m_imageSource,
                w.m_shadowSource, w.m_boxSource, w.m_jsdSource, w.m_workImage};
    }
};
} // namespace tarvelin

inline tarvelin::WorkspaceState &stateOf(tarvelin::Workspace &w) { return tarvelin::WorkspaceProbe::state(w); }
inline tarvelin::WorkspaceProbe::Parts openParts(tarvelin::Workspace &w) { return tarvelin::WorkspaceProbe::parts(w); }
