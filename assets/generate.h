#pragma once

#include <QString>

namespace tarvelin::assets {

// Writes every picture and template record the program ships below outDir:
// IMAGES/CELL.BMP, IMAGES/BOX_nnn.GIF, JSD/nn.JSD, palette/jsd_nn.bmp and
// icon/icon16.bmp, icon/icon32.bmp and desktop/iconN.bmp. Returns an empty string on success,
// otherwise a short reason naming the file.
QString generateAssets(const QString &outDir);

} // namespace tarvelin::assets
