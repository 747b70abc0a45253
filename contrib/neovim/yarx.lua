-- yarx-lsp in neovim (0.7 or later), with no plugin: copy this file into
-- ~/.config/nvim/plugin/ (or :luafile it). Each project root (the folder
-- holding .git, else the file's folder) gets one server.
--   vim.g.yarx_lsp_command = { "yarx-lsp" }   -- the server's command line
--   vim.g.yarx_main = { "prog.z" }             -- the main programs, if not every .z
local clients = {}

local function root_of(file)
  local dir = vim.fn.fnamemodify(file, ":p:h")
  local git = vim.fn.finddir(".git", dir .. ";")
  if git ~= "" then
    return vim.fn.fnamemodify(git, ":p:h:h")
  end
  return dir
end

local function attach(buffer)
  local root = root_of(vim.api.nvim_buf_get_name(buffer))
  local id = clients[root]
  if not id or not vim.lsp.get_client_by_id(id) then
    id = vim.lsp.start_client({
      name = "yarx-lsp",
      cmd = vim.g.yarx_lsp_command or { "yarx-lsp" },
      root_dir = root,
      init_options = { yarx = { main = vim.g.yarx_main } },
    })
    clients[root] = id
  end
  if id then
    vim.lsp.buf_attach_client(buffer, id)
  end
end

vim.cmd("autocmd BufNewFile,BufRead *.z setfiletype yarx")
vim.api.nvim_create_autocmd("FileType", {
  pattern = "yarx",
  callback = function(args) attach(args.buf) end,
})
