// The ids of the resources Veltarion carries. resources.rc includes this file, and the code,
// the tools and the tests name every resource they read by these macros, so an id is written
// down once. Plain #defines: the resource compiler reads this file too.
#ifndef VELTARION_RESOURCE_IDS_H
#define VELTARION_RESOURCE_IDS_H

// Shader texts (TEXTFILE): the sky program and the small path's square copy.
#define IDR_SKY_FRAGMENT_SHADER 136
#define IDR_SKY_VERTEX_SHADER 137
#define IDR_SQUARE_COPY_FRAGMENT_SHADER 138
#define IDR_SQUARE_COPY_VERTEX_SHADER 139

// The sky rectangle's mesh (TEXTFILE): its material library and its OBJ text.
#define IDR_RECTANGLE_MTL 140
#define IDR_RECTANGLE_OBJ 141

// Bitmaps: the noise the sky shader samples and the About window's logo.
#define IDB_NOISE 223
#define IDB_LOGO 101

// The executable's icon groups, both made from the monitor picture.
#define IDI_MONITOR 102
#define IDI_MONITOR_SMALL 113

#endif
