// SPDX-License-Identifier: GPL-3.0-or-later
// placeholder for an area that has no sources yet
